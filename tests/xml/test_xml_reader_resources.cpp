// Finding a named document among the program's resources and installed data.
#include "tests/xml/TreePrinting.h"
#include "xml/XMLReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Map = QVariantMap;

// The installed data folder, in a temporary folder for the test's duration.
class XMLReaderResources : public testing::Test {
protected:
    // Runs before each test, so that lookups of installed data see only the temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(dataHome.isValid());
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        // Names a subfolder that is not created here, so documents installed on the machine cannot
        // be found through the system-wide data folders.
        qputenv("XDG_DATA_DIRS", dataHome.filePath("none").toLocal8Bit());
        // The application's name is part of AppDataLocation, so it has to be fixed before
        // install() or the reader asks for that folder.
        QCoreApplication::setApplicationName(QStringLiteral("xmlreader_tests"));
    }

    // The environment and the application's name belong to the whole process, and would otherwise
    // leak into tests that run later.
    void TearDown() override
    {
        restore("XDG_DATA_HOME", savedDataHome);
        restore("XDG_DATA_DIRS", savedDataDirs);
        QCoreApplication::setApplicationName(savedName);
    }

    // Call it only after SetUp() has redirected the data folder. A failed ASSERT leaves just this
    // function: the test is marked as failed but its body runs on.
    void install(const QString& fileName, const QByteArray& content) const
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        ASSERT_TRUE(QDir().mkpath(folder));
        // Closed and flushed by its destructor on return, before the test asks the reader for the
        // document.
        QFile file(QDir(folder).filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private:
    // A variable that was not set is removed again, rather than left set to an empty value.
    static void restore(const char* name, const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    static std::optional<QByteArray> saved(const char* name)
    {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qgetenv(name);
    }

    // Member initializers run when the fixture is constructed, ahead of SetUp(), so these hold the
    // values from before the redirection.
    const std::optional<QByteArray> savedDataHome = saved("XDG_DATA_HOME");
    const std::optional<QByteArray> savedDataDirs = saved("XDG_DATA_DIRS");
    const QString savedName = QCoreApplication::applicationName();
    // Deletes the folder and whatever was installed in it when the fixture is destroyed, which is
    // after TearDown().
    QTemporaryDir dataHome;
};

TEST_F(XMLReaderResources, FindsACompiledInResource)
{
    EXPECT_EQ(XMLReader::dictionaryForPath("xmlreader_resource", nullptr),
        (Map{{"fixture", Map{{"origin", "resource"}, {"text", "compiled in"}}}}));
}

TEST_F(XMLReaderResources, FindsAnInstalledDocument)
{
    // Installed with the ".xml" suffix but asked for without it.
    install("installed.xml", "<fixture origin=\"data folder\"/>");
    EXPECT_EQ(XMLReader::dictionaryForPath("installed", nullptr), (Map{{"fixture", Map{{"origin", "data folder"}}}}));
}

TEST_F(XMLReaderResources, PrefersTheResourceToAnInstalledDocument)
{
    install("xmlreader_resource.xml", "<fixture origin=\"data folder\"/>");
    // Both documents have the same name, and the origin attribute tells which one was read. A
    // failed read becomes an empty map, so it shows up as a mismatch instead of an exception.
    EXPECT_EQ(XMLReaderNavigation::retrieveForPath(XMLReader::dictionaryForPath("xmlreader_resource", nullptr).value_or(Map{}), "fixture.origin"),
        QVariant("resource"));
}

TEST_F(XMLReaderResources, ReportsAnInstalledDocumentThatIsMalformed)
{
    // The root is never closed, so the file is found but its parsing fails, and that is reported
    // through the error.
    install("broken.xml", "<fixture>");
    XMLReaderError error;
    EXPECT_EQ(XMLReader::dictionaryForPath("broken", &error), std::nullopt);
    EXPECT_EQ(error.message, "no element found");
}

TEST_F(XMLReaderResources, AbsentDocumentIsNone)
{
    // The preset message shows that a name with no document, or an empty name, returns nothing
    // without writing to the error, unlike a malformed document.
    XMLReaderError error{QStringLiteral("untouched")};
    EXPECT_EQ(XMLReader::dictionaryForPath("absent", &error), std::nullopt);
    EXPECT_EQ(XMLReader::dictionaryForPath("", &error), std::nullopt);
    EXPECT_EQ(error.message, "untouched");
}

} // namespace

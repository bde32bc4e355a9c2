// The program's names of the types of files, as the MIME database made from
// packaging/labmatch-mime.xml tells them (built in a scratch data folder by
// the packaging_mime test).
#include "platform/TypeIdentifiers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace TypeIdentifiers;

namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(LABMATCH_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Real documents, some under a name that says nothing: the database's globs
// and first words are the program's types.
TEST(InstalledTypes, DocumentsAreOfTheProgramsTypes)
{
    const struct {
        const char* name;
        QByteArray contents;
        QString type;
    } cases[] = {
        {"chart.ti3", fixture("cgats-argyll-spectral-percent.ti3"), kCgatsMimeType},
        {"chart.it8", "# the name says it\n", kCgatsMimeType},
        {"argyll", fixture("cgats-argyll-spectral-percent.ti3"), kCgatsMimeType},
        {"cgats17", fixture("cgats-24-patches-lab.txt"), kCgatsMimeType},
        {"it87", fixture("cgats-xyz-batch-a.txt"), kCgatsMimeType},
        {"notes", "CGATS, IT8.7/2 and CTI3 are all text.\n", QStringLiteral("text/plain")},
        {"colorport", fixture("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf"), kCxFMimeType},
        {"palette", fixture("reference.cxf"), kCxFMimeType},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        ASSERT_FALSE(c.contents.isEmpty()) << c.name;
        QFile file(folder.filePath(QLatin1String(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.contents) == c.contents.size()) << c.name;
        file.close();
        EXPECT_EQ(typeOfFile(file.fileName()), typeForMimeType(c.type)) << c.name;
    }
}

TEST(InstalledTypes, CgatsIsPlainTextAndNoXml)
{
    EXPECT_TRUE(conformsTo(kCgatsMimeType, kUTTypePlainText));
    EXPECT_TRUE(conformsTo(kCgatsMimeType, kUTTypeData));
    EXPECT_FALSE(conformsTo(kCgatsMimeType, kUTTypeXML));
    EXPECT_TRUE(conformsTo(kCxFMimeType, kUTTypeXML));
}

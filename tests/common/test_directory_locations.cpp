/*
 * Checks how standard folders are found or created under a temporary XDG environment, and what
 * callers get when that fails. The general lookup reports failure through an optional ErrorValue,
 * whereas the program's own subfolder lookup returns nothing and writes to the log. Both kinds of
 * result are compared with paths below the environment's XDG_DATA_HOME.
 */
#include "Common/DirectoryLocations.h"
#include "tests/LogCapture.h"
#include "TemporaryXdgEnvironment.h"
#include "platform/Bundle.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace DirectoryLocations;

namespace {

class StandardDirectories : public testing::Test {
protected:
    // Expected paths are built from this folder, so they follow the environment's own setting.
    QString support() const { return environment.folder("XDG_DATA_HOME"); }
    TemporaryXdgEnvironment environment;
};

TEST_F(StandardDirectories, ASubfolderIsCreatedOnceAndFoundAgain)
{
    // QFile::remove deals with a plain file and removeRecursively with a folder, so the data home
    // itself is gone and the lookup has to create both levels.
    ASSERT_TRUE(QFile::remove(support()) || QDir(support()).removeRecursively());
    // Starts out filled to prove that a successful call clears an old error instead of leaving it
    // for the caller to misread.
    std::optional<ErrorValue> error = ErrorValue{QStringLiteral("stale"), 1, {}};
    const QString expected = support() + QStringLiteral("/Labmatch Data");
    // The first pass creates the folder and the second finds it; both must give the same path and
    // no error.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(findOrCreateDirectory(ApplicationSupportDirectory, UserDomainMask, QStringLiteral("Labmatch Data"),
                                        &error),
                  expected)
            << call;
        EXPECT_EQ(error, std::nullopt) << call;
        EXPECT_TRUE(QFileInfo(expected).isDir()) << call;
    }
    EXPECT_EQ(applicationSupportDirectoryInUserDomain(), support());
}

TEST_F(StandardDirectories, NoFolderOfThatKindOrDomainIsAnErrorOfItsOwnDomain)
{
    // Three ways to have no path: a domain without such a folder, an unknown directory number, and
    // a mask that selects no domain.
    const struct {
        int directory;
        unsigned mask;
    } cases[] = {{ApplicationSupportDirectory, SystemDomainMask}, {99, UserDomainMask}, {ApplicationSupportDirectory, 0}};
    for (const auto& c : cases) {
        std::optional<ErrorValue> error;
        EXPECT_EQ(findOrCreateDirectory(c.directory, c.mask, std::nullopt, &error), std::nullopt);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, DirectoryLocationDomain);
        EXPECT_EQ(error->code, 0);
        EXPECT_EQ(error->userInfo,
                  (QVariantMap{{QStringLiteral("NSLocalizedDescription"), QStringLiteral("No path found for directory in domain.")},
                               {QStringLiteral("NSSearchPathDirectory"), c.directory},
                               {QStringLiteral("NSSearchPathDomainMask"), c.mask}}));
    }
    // The error pointer is optional, so a failure with nullptr must still return nothing.
    EXPECT_EQ(findOrCreateDirectory(99, UserDomainMask, std::nullopt, nullptr), std::nullopt);
}

TEST_F(StandardDirectories, TheProgramsSubfolderIsNamedByTheBundleAndAFailureLogged)
{
    const QString plist = environment.path(QStringLiteral("Info.plist"));
    QFile file(plist);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleExecutable</key><string>labmatch</string></dict></plist>)");
    // Closing flushes the buffered text to disk before the path is handed to Bundle.
    file.close();
    Bundle::setInfoPlistPath(plist);
    EXPECT_EQ(applicationSupportSubdirectoryInUserDomain(), support() + QStringLiteral("/labmatch"));

    // The folder made by the call above has to go before a plain file can take its name.
    ASSERT_TRUE(QDir(support() + QStringLiteral("/labmatch")).removeRecursively());
    QFile blocker(support() + QStringLiteral("/labmatch"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder goes
    blocker.close();
    LogCapture log;
    EXPECT_EQ(applicationSupportSubdirectoryInUserDomain(), std::nullopt);
    // Stops the test here unless there is exactly one entry, as the next checks index it.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("Unable to find or create application support directory:\n")))
        << log.lines[0].toStdString();
    EXPECT_TRUE(log.lines[0].contains(support() + QStringLiteral("/labmatch"))) << log.lines[0].toStdString();
    // The path was set outside the fixture, so it is replaced before the temporary plist goes
    // away.
    Bundle::setInfoPlistPath({});
}

} // namespace

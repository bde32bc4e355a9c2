/*
 * Exercises the lookup of the user's standard folders: finding or creating a folder for a
 * directory kind and domain, adding a subfolder, reporting failures, and ignoring relative XDG
 * base paths. Each test starts from a fixture whose environment supplies XDG folders, and compares
 * returned paths with the files then present on disk. The bundle's plist path, the mount point
 * lookup and the current folder are shared by the whole process, so tests that change them put
 * them back at the end.
 */
#include "Common/DirectoryLocations.h"
#include "tests/LogCapture.h"
#include "TemporaryXdgEnvironment.h"
#include "platform/AutostartEntries.h"
#include "platform/Bundle.h"
#include "Common/FileManagerExtras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace DirectoryLocations;

namespace {

class StandardDirectories : public testing::Test {
protected:
    QString support() const { return environment.folder("XDG_DATA_HOME"); }
    TemporaryXdgEnvironment environment;
};

TEST_F(StandardDirectories, ASubfolderIsCreatedOnceAndFoundAgain)
{
    // QFile::remove() fails on a folder, so removeRecursively() then takes over, and that succeeds
    // for a missing folder too. The lookup must therefore create the base folder as well as the
    // subfolder.
    ASSERT_TRUE(QFile::remove(support()) || QDir(support()).removeRecursively());
    // Starts with an old error so that a successful call has to clear it, not merely leave it
    // alone.
    std::optional<ErrorValue> error = ErrorValue{QStringLiteral("stale"), 1, {}};
    const QString expected = support() + QStringLiteral("/Labmatch Data");
    // The first pass creates the folder and the second finds it there; both must give the same
    // path and no error.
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
    const struct {
        int directory;
        unsigned mask;
    } cases[] = {{ApplicationSupportDirectory, SystemDomainMask}, {99, UserDomainMask}, {ApplicationSupportDirectory, 0}};
    // The three cases are a known kind in a domain without a folder for it, an unknown kind, and a
    // mask that selects no domain.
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
    // The error pointer is optional: with null the failure shows only in the empty result.
    EXPECT_EQ(findOrCreateDirectory(99, UserDomainMask, std::nullopt, nullptr), std::nullopt);
}

TEST_F(StandardDirectories, TheProgramsSubfolderIsNamedByTheBundleAndAFailureLogged)
{
    const QString plist = environment.path(QStringLiteral("Info.plist"));
    QFile file(plist);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleExecutable</key><string>labmatch</string></dict></plist>)");
    file.close();
    Bundle::setInfoPlistPath(plist);
    EXPECT_EQ(applicationSupportSubdirectoryInUserDomain(), support() + QStringLiteral("/labmatch"));

    // The call above created this folder, and it has to go before a plain file can take its name.
    ASSERT_TRUE(QDir(support() + QStringLiteral("/labmatch")).removeRecursively());
    QFile blocker(support() + QStringLiteral("/labmatch"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder goes
    blocker.close();
    LogCapture log;
    EXPECT_EQ(applicationSupportSubdirectoryInUserDomain(), std::nullopt);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("Unable to find or create application support directory:\n")))
        << log.lines[0].toStdString();
    EXPECT_TRUE(log.lines[0].contains(support() + QStringLiteral("/labmatch"))) << log.lines[0].toStdString();
    Bundle::setInfoPlistPath({});
}

// A relative base folder would depend on the current folder: it is ignored
// for the default under the home folder.
TEST_F(StandardDirectories, ARelativeXdgBaseFolderIsIgnored)
{
    const QString previous = QDir::currentPath();
    // With the home folder as current folder, a relative path used by mistake would land inside
    // it, where the check for relative/cache below would find it.
    ASSERT_TRUE(QDir::setCurrent(environment.folder("HOME")));
    qputenv("XDG_DATA_HOME", "relative/data");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    qputenv("XDG_CACHE_HOME", "relative/cache");
    const QDir home = environment.home();
    EXPECT_EQ(applicationSupportDirectoryInUserDomain(), home.filePath(QStringLiteral(".local/share")));
    EXPECT_EQ(findOrCreateDirectory(CachesDirectory, UserDomainMask, std::nullopt, nullptr),
              home.filePath(QStringLiteral(".cache")));
    EXPECT_EQ(AutostartEntries::userFolder(), home.filePath(QStringLiteral(".config/autostart")));

    KPExtras::setMountPointLookup([&](const QString&) { return environment.folder("HOME"); });
    // Both trash folders really exist, so the false result for the second comes from its location
    // and not from a missing path.
    for (const char* trash : {".local/share/Trash/files", "relative/data/Trash/files"})
        ASSERT_TRUE(home.mkpath(QString::fromLatin1(trash)));
    EXPECT_TRUE(KPExtras::isInTrash(home.filePath(QStringLiteral(".local/share/Trash/files"))));
    EXPECT_FALSE(KPExtras::isInTrash(home.filePath(QStringLiteral("relative/data/Trash/files"))));
    KPExtras::setMountPointLookup({});
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("relative/cache"))));
    QDir::setCurrent(previous);
}

} // namespace

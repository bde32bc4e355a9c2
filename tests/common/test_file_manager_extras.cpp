/*
 * Exercises the file helpers on real files below a temporary home folder: making folder chains
 * with given permissions, listing subfolders, testing existence, making and resolving links, and
 * telling whether an item lies in a trash folder. The fixture turns short relative names into full
 * paths and builds folders, files and links from them. Failures are checked through the captured
 * log as well as the result. The umask and the mount point lookup belong to the whole process, so
 * the tests that set them restore them.
 */
#include "Common/FileManagerExtras.h"
#include "tests/LogCapture.h"
#include "TemporaryXdgEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace KPExtras;

namespace {

class FileManagerExtras : public testing::Test {
protected:
    // Joins the strings without cleaning them, so a trailing slash or a ".." reaches the tested
    // function as written. Lying under HOME, the same files can also be named with "~/work/".
    QString path(const QString& relative) const
    {
        return environment.folder("HOME") + QStringLiteral("/work/") + relative;
    }
    void makeFolder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    // Makes the parent folders first; opening for writing then creates an empty file, which the
    // destructor closes.
    void makeFile(const QString& relative) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The target is not checked, so links that dangle or form a loop can be made as well.
    void makeLink(const QString& target, const QString& relative) const
    {
        ASSERT_TRUE(QFile::link(target, path(relative))) << relative.toStdString();
    }

    TemporaryXdgEnvironment environment;
};

TEST_F(FileManagerExtras, DirectoryAssertion)
{
    makeFolder("existing");
    makeFile("existing/file");
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    {
        LogCapture log;
        EXPECT_TRUE(assertDirectoryAtPath(path("existing"), std::nullopt));
        EXPECT_TRUE(assertDirectoryAtPath(path("existing/one/two"), permissions));
        EXPECT_TRUE(log.lines.isEmpty());
    }
    // Both new levels need the permissions, not just the last. The mask 0x7077 keeps Qt's owner,
    // group and other bits and drops the 0x0700 ones, which repeat the rights of the current user.
    for (const char* level : {"existing/one", "existing/one/two"})
        EXPECT_EQ(QFileInfo(path(level)).permissions() & 0x7077, permissions) << level;

    LogCapture log;
    // The nearest existing part of this path is a plain file. The message must quote the request
    // as given, with its "..", and name that file as the obstacle.
    const QString request = path("existing/file/deeper/../deeper");
    EXPECT_FALSE(assertDirectoryAtPath(request, std::nullopt));
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("Unable to assert path \"%1\" because \"%2\" is not a directory")
                                         .arg(request, path("existing/file"))});
}

TEST_F(FileManagerExtras, EveryFolderMadeHasThePermissionsAskedWhateverTheUmask)
{
    // A umask of 022 would turn a requested 0775 into 0755, so the group's write bit shows whether
    // the permissions were set apart from folder creation. The old umask is put back before the
    // checks.
    const mode_t previous = ::umask(022);
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                             | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                             | QFileDevice::ReadOther | QFileDevice::ExeOther; // 0775
    EXPECT_TRUE(assertDirectoryAtPath(path("shared/one/two"), permissions));
    ::umask(previous);
    for (const char* level : {"shared", "shared/one", "shared/one/two"}) {
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(path(level)).constData(), &status), 0) << level;
        // The mask 07777 cuts off the file type bits but keeps the set-id and sticky bits, so an
        // unwanted one of those would fail too.
        EXPECT_EQ(status.st_mode & 07777, 0775u) << level;
    }
}

// A name longer than the file system allows stops even the superuser, who
// writes into any folder whatever its permissions.
TEST_F(FileManagerExtras, AFolderThatCannotBeMadeIsNamed)
{
    makeFolder("parent");
    // 300 characters exceed the 255-byte limit on one name that is usual on Linux file systems.
    const QString tooLong = path(QStringLiteral("parent/") + QString(300, u'n'));
    LogCapture log;
    EXPECT_FALSE(assertDirectoryAtPath(tooLong + QStringLiteral("/inner"), std::nullopt));
    // The first %1 is the whole request, while %2 is the level that failed, here the parent of
    // "inner".
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("Unable to assert path \"%1\" because directory at path: \"%2\" "
                                                    "cannot be created")
                                         .arg(tooLong + QStringLiteral("/inner"), tooLong)});
}

TEST_F(FileManagerExtras, FoldersDirectlyUnderAFolderCountLinksToFolders)
{
    makeFolder("top/a/nested");
    makeFolder("top/b");
    makeFile("top/file");
    makeLink(path("top/b"), "top/link-to-b");
    makeLink(path("top/file"), "top/link-to-file");
    makeLink(path("nowhere"), "top/dangling");
    // The trailing slash must not be doubled in the results. A link to a folder is listed under
    // its own path, while links to a file or to nothing are left out.
    QStringList folders = foldersDirectlyUnderPath(path("top/"));
    // Sorted because the test does not rely on the order in which folders are found.
    folders.sort();
    EXPECT_EQ(folders, (QStringList{path("top/a"), path("top/b"), path("top/link-to-b")}));
    EXPECT_TRUE(foldersDirectlyUnderPath(path("top/file")).isEmpty());
    EXPECT_TRUE(foldersDirectlyUnderPath(path("missing")).isEmpty());
}

TEST_F(FileManagerExtras, ExistenceTests)
{
    makeFolder("folder");
    makeFile("folder/file");
    // The path starting with "~" checks that the home folder is filled in and ".." is followed. A
    // null string counts as neither a folder nor a file.
    const struct {
        QString path;
        bool directory, file;
    } cases[] = {
        {path("folder"), true, false},
        {path("folder/file"), false, true},
        {path("missing"), false, false},
        {QStringLiteral("~/work/folder/../folder/file"), false, true},
        {QString(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(directoryExistsAtPath(c.path), c.directory) << c.path.toStdString();
        EXPECT_EQ(regularFileExistsAtPath(c.path), c.file) << c.path.toStdString();
    }
}

TEST_F(FileManagerExtras, AliasesAreLinksResolvedThroughChains)
{
    makeFile("target");
    makeLink(path("target"), "first");
    makeLink(path("first"), "second");
    // Each link points to the other, so following them never reaches a file; the lookup has to
    // give up with no result.
    makeLink(path("loop-a"), "loop-b");
    makeLink(path("loop-b"), "loop-a");
    makeLink(path("missing"), "dangling");
    const struct {
        const char* name;
        bool alias;
        // An ordinary file resolves to itself and a chain to its last target; a loop, a dangling
        // link and a missing path give nothing.
        std::optional<QString> resolved;
    } cases[] = {
        {"target", false, path("target")},
        {"first", true, path("target")},
        {"second", true, path("target")},
        {"loop-a", true, std::nullopt},
        {"dangling", true, std::nullopt},
        {"missing", false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAlias(path(c.name)), c.alias) << c.name;
        EXPECT_EQ(resolveFinderAlias(path(c.name)), c.resolved) << c.name;
        EXPECT_EQ(resolveFinderAlias(path(c.name), false), c.resolved) << c.name;
        EXPECT_EQ(resolveAlias(path(c.name)), c.resolved) << c.name;
    }
    // The alias keeps the path of the link it was given, not that of the link's target.
    EXPECT_EQ(makeAlias(path("first"))->path, path("first"));
    EXPECT_FALSE(makeAlias(path("missing")));
}

// No name is ever read as a command: each link leads to that very target.
TEST_F(FileManagerExtras, AnAliasIsMadeToTheVeryTargetWhateverItsName)
{
    makeFolder("destination");
    for (const QString name : {"plain", "say \"cheese\"", "back\\slash", "new\nline", "it's $(true) `x`"}) {
        makeFile(QStringLiteral("targets/") + name);
        const QString target = path(QStringLiteral("targets/") + name);
        ASSERT_TRUE(createFinderAliasFromPath(target, path("destination"))) << name.toStdString();
        const QString alias = path(QStringLiteral("destination/") + name);
        EXPECT_TRUE(isAlias(alias)) << name.toStdString();
        EXPECT_EQ(resolveFinderAlias(alias), target) << name.toStdString();
    }
    // The loop already made a link called "plain" here, and an existing name is not replaced. The
    // next two calls fail because the target is missing and because the destination is a file.
    EXPECT_FALSE(createFinderAliasFromPath(path("targets/plain"), path("destination"))) << "the name is taken";
    EXPECT_FALSE(createFinderAliasFromPath(path("targets/missing"), path("destination")));
    EXPECT_FALSE(createFinderAliasFromPath(path("targets/plain"), path("targets/plain")));
}

TEST_F(FileManagerExtras, TheTrashOfTheHomeAndOfAVolumesTop)
{
    // The per-user trash on a volume is named by this number, either as a folder inside .Trash or
    // as a suffix after .Trash-.
    const QString uid = QString::number(::getuid());
    const QString home = environment.folder("XDG_DATA_HOME") + QStringLiteral("/Trash");
    QDir().mkpath(home + QStringLiteral("/files/folder"));
    QFile(home + QStringLiteral("/files/folder/item")).open(QIODevice::WriteOnly);
    makeFolder(QStringLiteral("volume/.Trash/") + uid + QStringLiteral("/files"));
    makeFolder(QStringLiteral("volume/.Trash-") + uid + QStringLiteral("/files"));
    makeFolder(QStringLiteral("volume/.Trash/other/files"));
    // The mode 01777 adds the sticky bit, without which a shared .Trash is not accepted.
    ASSERT_EQ(::chmod(QFile::encodeName(path("volume/.Trash")).constData(), 01777), 0);
    makeFolder("volume/plain");
    // This link sits in the trash but leads outside it. It must count as trashed, since an item is
    // judged by where it lies and not by its target.
    makeLink(path("volume/plain"), QStringLiteral("volume/.Trash-") + uid + QStringLiteral("/files/link"));
    // A shared .Trash without the sticky bit, and one that is a link to a
    // sticky one, are not used.
    makeFolder(QStringLiteral("open/.Trash/") + uid + QStringLiteral("/files"));
    makeFolder(QStringLiteral("linked/elsewhere/") + uid + QStringLiteral("/files"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("linked/elsewhere")).constData(), 01777), 0);
    makeLink(path("linked/elsewhere"), "linked/.Trash");
    // Makes three plain folders act as mounted volumes, and everything else belong to "/". The
    // added slash stops a name that merely begins like "volume" from matching. The lambda refers
    // to the fixture, so it is cleared before the test ends.
    setMountPointLookup([&](const QString& item) {
        for (const char* top : {"volume", "open", "linked"})
            if (item.startsWith(path(QString::fromLatin1(top)) + u'/'))
                return path(QString::fromLatin1(top));
        return QStringLiteral("/");
    });
    // The "files" folder itself counts as in the trash, but the Trash folder above it does not.
    // Another user's folder is refused, and so is a missing item, even under a valid trash.
    const struct {
        QString path;
        bool inTrash;
    } cases[] = {
        {home + QStringLiteral("/files/folder/item"), true},
        {home + QStringLiteral("/files"), true},
        {home, false},
        {path(QStringLiteral("volume/.Trash/") + uid + QStringLiteral("/files")), true},
        {path(QStringLiteral("volume/.Trash-") + uid + QStringLiteral("/files")), true},
        {path(QStringLiteral("volume/.Trash-") + uid + QStringLiteral("/files/link")), true},
        {path("volume/.Trash/other/files"), false},
        {path(QStringLiteral("open/.Trash/") + uid + QStringLiteral("/files")), false},
        {path(QStringLiteral("linked/.Trash/") + uid + QStringLiteral("/files")), false},
        {path("volume/plain"), false},
        {path(QStringLiteral("volume/.Trash-") + uid + QStringLiteral("/files/missing")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isInTrash(c.path), c.inTrash) << c.path.toStdString();
    setMountPointLookup({});
}

} // namespace

#include "Common/PathStrings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace KPExtras;

namespace {

class PathStrings : public testing::Test {
protected:
    QTemporaryDir folder;
    // The folder's canonical path, as resolution answers it.
    QString root = QFileInfo(folder.path()).canonicalFilePath();

    QString path(const QString& name) const { return root + u'/' + name; }
    void makeFile(const QString& name) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void link(const QString& target, const QString& name) const { ASSERT_TRUE(QFile::link(target, path(name))); }
};

TEST_F(PathStrings, AliasesResolveThroughChainsToTheirTarget)
{
    makeFile("target");
    ASSERT_TRUE(QDir(root).mkdir("folder"));
    link(path("target"), "one");
    link("one", "two"); // relative to the link's own folder
    link(path("two"), "three");
    link(path("folder"), "folder link");
    const struct {
        QString path;
        QString resolved;
    } cases[] = {
        {path("one"), path("target")},
        {path("three"), path("target")},
        {path("folder link"), path("folder")},
        {path("target"), path("target")},         // not an alias: unchanged
        {path("./target"), path("./target")},     // unchanged means as written
        {path("missing"), path("missing")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringByResolvingAliasesInPath(c.path), c.resolved) << c.path.toStdString();
}

TEST_F(PathStrings, ALoopOrALinkToNothingLeavesThePathAsItIs)
{
    link(path("b"), "a");
    link(path("a"), "b");
    link(path("self"), "self");
    link(path("nowhere"), "dangling");
    link(path("dangling"), "to dangling");
    for (const char* name : {"a", "b", "self", "dangling", "to dangling"})
        EXPECT_EQ(stringByResolvingAliasesInPath(path(name)), path(name)) << name;
}

TEST_F(PathStrings, TellsDirectoriesFromFiles)
{
    makeFile("file");
    ASSERT_TRUE(QDir(root).mkdir("folder"));
    link(path("folder"), "folder link");
    link(path("nowhere"), "dangling");
    const struct {
        QString path;
        bool directory;
        bool file;
    } cases[] = {
        {path("file"), false, true},
        {path("folder"), true, false},
        {path("folder/"), true, false},
        {path("folder//../file"), false, true},
        {path("folder link"), true, false},
        {path("missing"), false, false},
        {path("dangling"), false, false},
        {QString(), false, false},
        {QStringLiteral("~"), true, false},
        {QStringLiteral("~/file"), false, true},
        {QStringLiteral("~/folder"), true, false},
    };
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", root.toLocal8Bit());
    for (const auto& c : cases) {
        EXPECT_EQ(isDirectory(c.path), c.directory) << c.path.toStdString();
        EXPECT_EQ(isFile(c.path), c.file) << c.path.toStdString();
    }
    qputenv("HOME", home);
}

// ".." in an absolute path is the parent of where the link before it leads,
// not of the link's own folder; in a relative one it stays for the file system.
TEST_F(PathStrings, ParentReferencesGoThroughLinks)
{
    ASSERT_TRUE(QDir(root).mkpath("a/b"));
    ASSERT_TRUE(QDir(root).mkpath("x"));
    ASSERT_TRUE(QDir(root).mkpath("dir"));
    makeFile("a/only_in_a");
    link(path("a/b"), "x/up");
    EXPECT_TRUE(isFile(path("x/up/../only_in_a")));
    EXPECT_TRUE(isDirectory(path("x/up/../b")));
    EXPECT_FALSE(isDirectory(path("x/up/../up")));
    EXPECT_EQ(stringByStandardizingPath(path("x/up/..")), path("a"));
    EXPECT_EQ(stringByStandardizingPath(path("x/up/../../x/./up//")), path("x/up"));
    EXPECT_EQ(stringByStandardizingPath(QStringLiteral("/missing/deeper/../here")), QStringLiteral("/missing/here"));
    EXPECT_EQ(stringByStandardizingPath(QStringLiteral("/..")), QStringLiteral("/"));

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    EXPECT_EQ(stringByStandardizingPath(QStringLiteral("nowhere/./../dir/")), QStringLiteral("nowhere/../dir"));
    EXPECT_FALSE(isDirectory(QStringLiteral("nowhere/../dir")));
    EXPECT_TRUE(isDirectory(QStringLiteral("x/../dir")));
    EXPECT_TRUE(isFile(QStringLiteral("x/up/../only_in_a")));
    QDir::setCurrent(previous);
}

TEST_F(PathStrings, AFileReferenceIsThePathItWasMadeFrom)
{
    makeFile("file");
    EXPECT_EQ(pathFromFSRef(QFileInfo(path("file"))), path("file"));
    EXPECT_EQ(pathFromFSRef(QFileInfo(QDir(root), QStringLiteral("file"))), path("file"));
    EXPECT_EQ(pathFromFSRef(QFileInfo(path("missing"))), std::nullopt);
    EXPECT_EQ(pathFromFSRef(QFileInfo()), std::nullopt);
}

TEST(CommonRootPathComponents, SharedLeadingComponentsAndTheRests)
{
    const struct {
        const char* first;
        const char* second;
        std::optional<QStringList> common;
        QStringList firstRest;
        QStringList secondRest;
    } cases[] = {
        {"/a/b/c", "/a/b/d/e", QStringList{"/", "a", "b"}, {"c"}, {"d", "e"}},
        {"/a/b", "/a/b", QStringList{"/", "a", "b"}, {}, {}},
        {"/a/b", "/a//b/./c/..", QStringList{"/", "a", "b"}, {}, {}}, // only the second is standardised
        {"/a//b", "/a/b", QStringList{"/", "a", "b"}, {}, {}},
        {"/a/b/", "/a/b", QStringList{"/", "a", "b"}, {"/"}, {}},
        {"a/b", "a/c", QStringList{"a"}, {"b"}, {"c"}},
        {"a/x", "a/../b", QStringList{"a"}, {"x"}, {"..", "b"}}, // a relative ".." stays
        {"/x", "/y", QStringList{"/"}, {"x"}, {"y"}},
        {"a/b", "/a/b", std::nullopt, {"untouched"}, {"untouched"}},
        {"x", "y", std::nullopt, {"untouched"}, {"untouched"}},
        {"", "/a", std::nullopt, {"untouched"}, {"untouched"}},
    };
    for (const auto& c : cases) {
        QStringList firstRest{"untouched"};
        QStringList secondRest{"untouched"};
        EXPECT_EQ(commonRootPathComponents(c.first, c.second, &firstRest, &secondRest), c.common) << c.first;
        EXPECT_EQ(firstRest, c.firstRest) << c.first;
        EXPECT_EQ(secondRest, c.secondRest) << c.first;
    }
    EXPECT_EQ(commonRootPathComponents("/a/b", "/a/c"), (QStringList{"/", "a"}));
}

} // namespace

#include "platform/PreferencesStore.h"

#include "tests/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

class PreferencesStoreTest : public testing::Test {
protected:
    QString store() const { return folder.filePath(QStringLiteral("labmatch.ini")); }

    QString put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

const QList<std::pair<QString, QVariant>> kSettings = {
    {"plain", "soft"},
    {"delta_E_CMC_tolerance", QVariant(2.5f)},
    {"padded", " space around "},
    {"listlike", "a, b,c"},
    {"punctuation", "semi;colon=equals \"quoted\" back\\slash #hash"},
    {"controls", QString("tab\tline\nbell\a nul") + QChar(0) + "7 cr\r"},
    {"unicode", "Fünf € – ✓"},
    {"at", "@Variant(not one)"},
    {"empty", ""},
    {"with space/and=equals", "key escaped"},
    {"Sektion/schlüssel", "in a section"},
    {"path", "/home/user/ICC Profiles/display.icc"},
};

// Files QSettings wrote read as QSettings reads them, and what we write
// QSettings reads back the same.
TEST_F(PreferencesStoreTest, SpeaksTheFormatOfQSettings)
{
    {
        QSettings settings(store(), QSettings::IniFormat);
        for (const auto& [key, value] : kSettings)
            settings.setValue(key, value);
    }
    const QVariantMap read = readPreferencesFile(store()).values;
    for (const auto& [key, value] : kSettings)
        EXPECT_EQ(read.value(key).toString(), value.toString()) << key.toStdString();
    EXPECT_EQ(read.size(), kSettings.size());

    const QString ours = folder.filePath("ours.ini");
    for (const auto& [key, value] : kSettings)
        ASSERT_EQ(changePreferencesFile(ours, key, value), std::nullopt);
    QSettings settings(ours, QSettings::IniFormat);
    ASSERT_EQ(settings.status(), QSettings::NoError);
    for (const auto& [key, value] : kSettings)
        EXPECT_EQ(settings.value(key).toString(), value.toString()) << key.toStdString();
    EXPECT_EQ(readPreferencesFile(ours).values.size(), kSettings.size());
}

// A change rewrites its own line; comments, blank lines, other sections and
// lines ending in CR LF stay where they were.
TEST_F(PreferencesStoreTest, AChangeKeepsEveryOtherLine)
{
    struct Case {
        const char* name;
        QByteArray before;
        QString key;
        std::optional<QVariant> value;
        QByteArray after;
    };
    const QByteArray commented = "; written by hand\n[General]\n# the tolerance\ntolerance=2.5\n\nother=1\r\n\n[Colors]\nmode=lab\n";
    const Case cases[] = {
        {"replaces in place", commented, "tolerance", QVariant("3"),
         "; written by hand\n[General]\n# the tolerance\ntolerance=3\n\nother=1\r\n\n[Colors]\nmode=lab\n"},
        {"adds after the section's last setting", commented, "new", QVariant("x"),
         "; written by hand\n[General]\n# the tolerance\ntolerance=2.5\n\nother=1\r\nnew=x\n\n[Colors]\nmode=lab\n"},
        {"adds to another section", commented, "Colors/space", QVariant("D50"),
         "; written by hand\n[General]\n# the tolerance\ntolerance=2.5\n\nother=1\r\n\n[Colors]\nmode=lab\nspace=D50\n"},
        {"removes only the setting", commented, "tolerance", std::nullopt,
         "; written by hand\n[General]\n# the tolerance\n\nother=1\r\n\n[Colors]\nmode=lab\n"},
        {"starts [General] before the first section", "# top\n[Colors]\nmode=lab", "tolerance", QVariant(3),
         "# top\n[General]\ntolerance=3\n\n[Colors]\nmode=lab"},
        {"starts a new section at the end", "tolerance=1\n", "Colors/mode", QVariant("lab"),
         "tolerance=1\n\n[Colors]\nmode=lab\n"},
        {"keys before any section are [General]'s", "# top\ntolerance=1\n[Colors]\nmode=lab\n", "tolerance", QVariant(2),
         "# top\ntolerance=2\n[Colors]\nmode=lab\n"},
        {"a duplicate that would hide the value goes", "[General]\nt=1\nt=2\n", "t", QVariant(3), "[General]\nt=3\n"},
        {"an empty file gets [General]", "", "t", QVariant(3), "[General]\nt=3\n"},
    };
    for (const Case& c : cases) {
        put(store(), c.before);
        ASSERT_EQ(changePreferencesFile(store(), c.key, c.value), std::nullopt) << c.name;
        EXPECT_EQ(bytesOf(store()), c.after) << c.name;
    }
    EXPECT_EQ(QDir(folder.path()).entryList({"*damaged*"}, QDir::Files), QStringList());
}

// A file that is not ours to rewrite line by line is kept aside, whole, and a
// new one is written.
TEST_F(PreferencesStoreTest, ADamagedFileIsMovedAsideWithAWarning)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"not UTF-8", "; caf\xe9\n[General]\nt=1\n", "not UTF-8"},
        {"a line of no known kind", "; mine\n[General]\nt=1\njust words\n", "line 4"},
        {"far too large", QByteArray(1 << 21, ';'), "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        QTemporaryDir here;
        const QString path = here.filePath("labmatch.ini");
        put(path, c.bytes);
        LogCapture log;
        ASSERT_EQ(changePreferencesFile(path, "tolerance", QVariant("3")), std::nullopt) << c.name;
        const QStringList kept = QDir(here.path()).entryList({"labmatch.ini.damaged-*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << c.name;
        EXPECT_TRUE(QRegularExpression("^labmatch\\.ini\\.damaged-\\d{8}-\\d{6}$").match(kept[0]).hasMatch())
            << kept[0].toStdString();
        EXPECT_EQ(bytesOf(here.filePath(kept[0])), c.bytes) << c.name;
        EXPECT_EQ(bytesOf(path), "[General]\ntolerance=3\n") << c.name;
        ASSERT_EQ(log.lines.size(), 1) << c.name;
        EXPECT_TRUE(log.lines[0].contains(c.reason) && log.lines[0].contains(here.filePath(kept[0])))
            << log.lines[0].toStdString();
    }
}

// Whatever stands in the file's place, nothing waits on it, nothing is
// replaced, and the message says why.
TEST_F(PreferencesStoreTest, WhatCannotHoldPreferencesIsRefusedWithoutBlocking)
{
    const QString path = store();
    const QByteArray native = QFile::encodeName(path);
    struct Case {
        const char* name;
        std::function<bool()> make;
        QString message;
        bool readingComplains = true; // a link to nothing reads as nothing stored
    };
    const Case cases[] = {
        {"a folder", [&] { return QDir().mkpath(path); }, "it is a folder"},
        {"a named pipe", [&] { return ::mkfifo(native.constData(), 0600) == 0; }, "it is a named pipe"},
        {"a device", [&] { return ::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; }, "it is a device"},
        {"a link to a folder", [&] { return QDir().mkpath(folder.filePath("d")) && QFile::link(folder.filePath("d"), path); },
         "it links to .*/d, a folder"},
        {"a link to a named pipe",
         [&] { return ::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600) == 0 && QFile::link("pipe", path); },
         "it links to .*/pipe, a named pipe"},
        {"a link to a device",
         [&] {
             return ::mknod(QFile::encodeName(folder.filePath("null")).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 &&
                    QFile::link("null", path);
         },
         "it links to .*/null, a device"},
        {"a link to nothing", [&] { return QFile::link(folder.filePath("gone.ini"), path); }, "which does not exist", false},
        {"a link to itself", [&] { return QFile::link(path, path); }, "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (QByteArrayView(c.name).contains("device") && ::geteuid() != 0)
            continue; // only root makes devices
        ASSERT_TRUE(c.make()) << c.name;
        struct stat before {}, targetBefore {};
        ASSERT_EQ(::lstat(native.constData(), &before), 0);
        const bool hasTarget = ::stat(native.constData(), &targetBefore) == 0;

        const std::optional<QString> failure = changePreferencesFile(path, "tolerance", QVariant("3"));
        ASSERT_TRUE(failure) << c.name;
        EXPECT_TRUE(failure->startsWith("cannot save the preferences in " + path + ": ")) << failure->toStdString();
        EXPECT_TRUE(QRegularExpression(c.message).match(*failure).hasMatch()) << failure->toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(native.constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
        EXPECT_EQ(after.st_rdev, before.st_rdev) << c.name;
        struct stat targetAfter {};
        ASSERT_EQ(::stat(native.constData(), &targetAfter) == 0, hasTarget) << c.name;
        EXPECT_EQ(targetAfter.st_mode, targetBefore.st_mode) << c.name;
        EXPECT_EQ(targetAfter.st_ino, targetBefore.st_ino) << c.name;
        const StoreReading reading = readPreferencesFile(path);
        EXPECT_TRUE(reading.values.isEmpty()) << c.name;
        EXPECT_EQ(reading.problem.isEmpty(), !c.readingComplains) << c.name;
    }

    put(folder.filePath("plain"), "a file");
    const std::optional<QString> failure = changePreferencesFile(folder.filePath("plain/labmatch.ini"), "t", QVariant(1));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains("Not a directory")) << failure->toStdString();
    EXPECT_EQ(bytesOf(folder.filePath("plain")), "a file");
}

// A mode without a write bit refuses the change as it is (root's access(2)
// would allow it, and so would the folder's write right), through a link too.
TEST_F(PreferencesStoreTest, AReadOnlyFileIsRefusedWhoeverAsks)
{
    constexpr uid_t kNobody = 65534;
    struct Case {
        const char* name;
        mode_t mode;
        bool otherOwner;
        bool linked;
    };
    const Case cases[] = {
        {"read for all", 0444, false, false},     {"read for the owner", 0400, false, false},
        {"read and run", 0555, false, false},     {"no bits at all", 0000, false, false},
        {"another user's", 0444, true, false},    {"behind a link", 0444, false, true},
    };
    const QByteArray contents = "; by hand\n[General]\nt=1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherOwner && ::geteuid() != 0)
            continue; // only root gives a file away
        QTemporaryDir here;
        const QString file = put(here.filePath(c.linked ? "target.ini" : "labmatch.ini"), contents);
        const QString path = here.filePath("labmatch.ini");
        if (c.linked) {
            ASSERT_TRUE(QFile::link("target.ini", path));
        }
        const QByteArray native = QFile::encodeName(file);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(native.constData(), kNobody, kNobody), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(native.constData(), &before), 0);

        const std::optional<QString> failure = changePreferencesFile(path, "t", QVariant(2));
        ASSERT_TRUE(failure);
        EXPECT_EQ(*failure, QStringLiteral("cannot save the preferences in %1: it is read-only (mode %2)")
                                .arg(path, QStringLiteral("%1").arg(uint(c.mode), 4, 8, QLatin1Char('0'))));
        struct stat after {};
        ASSERT_EQ(::stat(native.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        ::chmod(native.constData(), 0600);
        EXPECT_EQ(bytesOf(file), contents);
    }
    // One write bit, even another's, is enough.
    put(store(), contents);
    ASSERT_EQ(::chmod(QFile::encodeName(store()).constData(), 0464), 0);
    ASSERT_EQ(changePreferencesFile(store(), "t", QVariant(2)), std::nullopt);
    EXPECT_EQ(bytesOf(store()), "; by hand\n[General]\nt=2\n");
    struct stat kept {};
    ASSERT_EQ(::stat(QFile::encodeName(store()).constData(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 07777, 0464u);
}

// The mode is looked at again once the lock is held: a file made read-only
// while the writer waited for it stays as it is.
TEST_F(PreferencesStoreTest, AFileMadeReadOnlyWhileAWriterWaitsIsRefused)
{
    put(store(), "[General]\nt=1\n");
    const int held = ::open(QFile::encodeName(store() + ".flock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::promise<void> waits;
    std::optional<QString> failure;
    std::thread writer([&] {
        failure = changePreferencesFile(store(), "t", QVariant(2), {[&] { waits.set_value(); }, nullptr, nullptr});
    });
    waits.get_future().wait();
    ASSERT_EQ(::chmod(QFile::encodeName(store()).constData(), 0444), 0);
    ::close(held);
    writer.join();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->endsWith(": it is read-only (mode 0444)")) << failure->toStdString();
    EXPECT_EQ(bytesOf(store()), "[General]\nt=1\n");
}

TEST_F(PreferencesStoreTest, KeysHaveNoEmptyPart)
{
    for (const QString key : {"", "/", "a//b", "a/", "/a"}) {
        const std::optional<QString> failure = changePreferencesFile(store(), key, QVariant(1));
        ASSERT_TRUE(failure) << key.toStdString();
        EXPECT_TRUE(failure->contains("key")) << failure->toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(store()));
}

// A link stays a link; the file it leads to is replaced in its own folder.
TEST_F(PreferencesStoreTest, ALinkedFileIsChangedWhereItLives)
{
    QDir().mkpath(folder.filePath("dotfiles"));
    const QString target = put(folder.filePath("dotfiles/labmatch.ini"), "; kept in git\n[General]\nt=1\n");
    ASSERT_TRUE(QFile::link("dotfiles/labmatch.ini", store()));

    ASSERT_EQ(changePreferencesFile(store(), "t", QVariant(2)), std::nullopt);
    EXPECT_EQ(QFileInfo(store()).symLinkTarget(), target);
    EXPECT_EQ(bytesOf(target), "; kept in git\n[General]\nt=2\n");
    EXPECT_EQ(readPreferencesFile(store()).values.value("t").toString(), "2");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System), QStringList{"labmatch.ini"});
}

// A writer that died holding QSettings' own lock left it empty; it is not ours.
TEST_F(PreferencesStoreTest, AnEmptyLockLeftByQSettingsIsNoObstacle)
{
    put(store() + ".lock", "");
    put(store(), "[General]\nt=1\n");
    ASSERT_EQ(changePreferencesFile(store(), "t", QVariant(2)), std::nullopt);
    EXPECT_EQ(readPreferencesFile(store()).values.value("t").toString(), "2");
}

// Writer A is held between reading the file and writing it; writer B must
// wait for A, so that neither change is lost.
TEST_F(PreferencesStoreTest, AWriterWaitsForTheOneThatHasRead)
{
    std::promise<void> aHasRead, aMayWrite, bWaits;
    std::shared_future<void> mayWrite = aMayWrite.get_future().share();
    const StoreSeams holdA{nullptr, [&] {
                               aHasRead.set_value();
                               mayWrite.wait();
                           }, nullptr};
    const StoreSeams watchB{[&] { bWaits.set_value(); }, nullptr, nullptr};

    std::optional<QString> aFailure, bFailure;
    std::thread a([&] { aFailure = changePreferencesFile(store(), "from_a", QVariant(1), holdA); });
    aHasRead.get_future().wait();
    std::thread b([&] { bFailure = changePreferencesFile(store(), "from_b", QVariant(2), watchB); });
    bWaits.get_future().wait();
    EXPECT_FALSE(QFileInfo::exists(store())); // B has not written past A
    aMayWrite.set_value();
    a.join();
    b.join();

    EXPECT_EQ(aFailure, std::nullopt);
    EXPECT_EQ(bFailure, std::nullopt);
    const QVariantMap values = readPreferencesFile(store()).values;
    EXPECT_EQ(values.value("from_a").toString(), "1");
    EXPECT_EQ(values.value("from_b").toString(), "2");
}

TEST_F(PreferencesStoreTest, TwoProgramsWritingAtOnceLoseNothing)
{
    constexpr int kKeysEach = 500;
    QProcess first, second;
    for (auto [program, prefix] : {std::pair{&first, "first"}, std::pair{&second, "second"}})
        program->start(QStringLiteral(STORE_WRITER), {store(), prefix, QString::number(kKeysEach)});
    for (QProcess* program : {&first, &second}) {
        ASSERT_TRUE(program->waitForFinished(240000));
        EXPECT_EQ(program->exitCode(), 0) << program->readAllStandardError().toStdString();
    }
    const QVariantMap values = readPreferencesFile(store()).values;
    for (const char* prefix : {"first", "second"})
        for (int i = 0; i < kKeysEach; ++i)
            EXPECT_EQ(values.value(QStringLiteral("%1_%2").arg(prefix).arg(i)).toString(), QString::number(i))
                << prefix << ' ' << i;
}

// A writer killed once its new file is written, before the rename: the file
// stays as it was, and the next writer removes what the dead one left. Files
// that only look alike are not ours and stay.
TEST_F(PreferencesStoreTest, AKilledWritersNewFileIsRemovedByTheNext)
{
    put(store(), "[General]\nkept=1\n");
    const QStringList notOurs = {"labmatch.ini.new-1234567", "labmatch.ini.new-abc.de", "labmatch.ini.new-"};
    for (const QString& name : notOurs)
        put(folder.filePath(name), "mine");
    const auto newFiles = [&] {
        return QDir(folder.path()).entryList({"labmatch.ini.new-*"}, QDir::Files | QDir::Hidden, QDir::Name);
    };
    for (int killed = 0; killed < 3; ++killed) {
        QProcess writer;
        writer.start(QStringLiteral(STORE_WRITER), {store(), "killed", "1", "hold"});
        ASSERT_TRUE(writer.waitForStarted());
        while (!writer.canReadLine())
            ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().toStdString();
        ASSERT_EQ(writer.readLine(), "holding\n");
        EXPECT_EQ(newFiles().size(), notOurs.size() + 1);
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished());
        EXPECT_EQ(newFiles().size(), notOurs.size() + 1);
        EXPECT_EQ(bytesOf(store()), "[General]\nkept=1\n");
    }
    ASSERT_EQ(changePreferencesFile(store(), "after", QVariant(2)), std::nullopt);
    QStringList expected = notOurs;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(newFiles(), expected);
    const QVariantMap values = readPreferencesFile(store()).values;
    EXPECT_EQ(values.value("kept").toString(), "1");
    EXPECT_EQ(values.value("after").toString(), "2");
    EXPECT_FALSE(values.contains("killed_0"));
    for (const QString& name : notOurs)
        EXPECT_EQ(bytesOf(folder.filePath(name)), "mine");
}

} // namespace

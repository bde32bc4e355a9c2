// The folder watch against real writers in a scratch folder: a file written in
// pieces, the program's own writer renaming over a file, a file moved in, and
// what is never announced; the folder's end, and the files found at the start.
#include "platform/CompletedFiles.h"
#include "platform/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool put(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<CompletedFiles> watching(const QString& folder, std::chrono::milliseconds settleTime = 100ms)
{
    auto watch = CompletedFiles::watch(folder, settleTime);
    if (const auto* reason = std::get_if<QString>(&watch)) {
        ADD_FAILURE() << "cannot watch " << folder.toStdString() << ": " << reason->toStdString();
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<CompletedFiles>>(watch));
}

// Generous: a loaded machine runs the tests side by side.
constexpr int kWaitMs = 10000;

class FolderWatch : public testing::Test {
protected:
    QString path(const QString& name) const { return QDir(scratch.path()).filePath(name); }
    // What each announced file held when it was announced, in their order.
    void recordAnnouncements(CompletedFiles& watch)
    {
        QObject::connect(&watch, &CompletedFiles::completed, &watch, [this](const QString& announced) {
            announcements.emplace_back(announced, bytesOf(announced));
        });
    }
    // The announcement after the last one taken, waited for; none after the wait.
    std::pair<QString, QByteArray> nextAnnouncement(CompletedFiles& watch)
    {
        QSignalSpy spy(&watch, &CompletedFiles::completed);
        if (announcements.size() == taken && !spy.wait(kWaitMs))
            return {};
        return announcements.at(taken++);
    }
    QTemporaryDir scratch;
    std::vector<std::pair<QString, QByteArray>> announcements;
    size_t taken = 0;
};

TEST_F(FolderWatch, AFileWrittenInPiecesIsAnnouncedOnceWhole)
{
    // Pauses far shorter than the settle time, each after a close.
    const auto watch = watching(scratch.path(), 1000ms);
    ASSERT_TRUE(watch);
    recordAnnouncements(*watch);
    QByteArray whole;
    for (int piece = 0; piece < 5; ++piece) {
        const QByteArray bytes = QByteArray("<piece ") + QByteArray::number(piece) + "/>\n";
        ASSERT_TRUE(put(path("slow.cxf"), bytes, QIODevice::WriteOnly | QIODevice::Append));
        whole += bytes;
        QTest::qWait(10);
    }
    EXPECT_EQ(nextAnnouncement(*watch), std::make_pair(path("slow.cxf"), whole));
    QTest::qWait(1500); // a second one would come within the settle time
    EXPECT_EQ(announcements.size(), 1u);
}

TEST_F(FolderWatch, AFileReplacedByTheProgramsWriterIsAnnouncedEachTime)
{
    const auto watch = watching(scratch.path());
    ASSERT_TRUE(watch);
    recordAnnouncements(*watch);
    for (const QByteArray& contents : {QByteArray("first"), QByteArray("second")}) {
        auto opened = OutputFile::open(path("trial.cxf"));
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<OutputFile>>(opened));
        OutputFile& output = *std::get<std::unique_ptr<OutputFile>>(opened);
        ASSERT_EQ(output.device().write(contents), contents.size());
        ASSERT_EQ(output.commit(), std::nullopt);
        // Never its new file under the temporary name.
        EXPECT_EQ(nextAnnouncement(*watch), std::make_pair(path("trial.cxf"), contents));
    }
}

TEST_F(FolderWatch, AFileMovedInIsAnnounced)
{
    const auto watch = watching(scratch.path());
    ASSERT_TRUE(watch);
    recordAnnouncements(*watch);
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath("measured.cxf");
    ASSERT_TRUE(put(outside, "measured"));
    ASSERT_EQ(::rename(native(outside).constData(), native(path("measured.cxf")).constData()), 0);
    EXPECT_EQ(nextAnnouncement(*watch), std::make_pair(path("measured.cxf"), QByteArray("measured")));
}

// Each is done before the last file is written: none is announced before it.
TEST_F(FolderWatch, SubFoldersHiddenAndTemporaryFilesAndFilesGoneAgainAreNotAnnounced)
{
    const auto watch = watching(scratch.path());
    ASSERT_TRUE(watch);
    recordAnnouncements(*watch);
    ASSERT_TRUE(QDir(scratch.path()).mkdir("sub"));
    ASSERT_TRUE(put(path("sub/inside.cxf"), "inside"));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir("folder"));
    ASSERT_EQ(::rename(native(elsewhere.path() + "/folder").constData(), native(path("moved-in")).constData()), 0);
    for (const char* name : {".hidden.cxf", "backup.cxf~", "download.cxf.part", "export.TMP", "trial.cxf.new-a1B2c3"})
        ASSERT_TRUE(put(path(name), "temporary")) << name;
    ASSERT_TRUE(put(path("removed.cxf"), "removed"));
    ASSERT_TRUE(QFile::remove(path("removed.cxf")));
    ASSERT_TRUE(put(path("renamed.cxf.tmp"), "renamed"));
    ASSERT_TRUE(put(path("renamed-away.cxf"), "renamed"));
    ASSERT_EQ(::rename(native(path("renamed-away.cxf")).constData(), native(path(".renamed.cxf")).constData()), 0);

    ASSERT_TRUE(put(path("last.cxf"), "last"));
    EXPECT_EQ(nextAnnouncement(*watch), std::make_pair(path("last.cxf"), QByteArray("last")));
    QTest::qWait(300);
    EXPECT_EQ(announcements.size(), 1u);
}

TEST(CandidateNames, HiddenAndTemporaryNamesAreLeftOut)
{
    for (const char* name : {"trial.cxf", "Trial 1.CXF", "a", "~trial.cxf", "trial.part.cxf", "trial.cxf.new-a1B2c",
                             "trial.cxf.new-a1B2c!", "trial.cxf.new-a1B2c3d", "trial.tmp.cxf"})
        EXPECT_TRUE(CompletedFiles::isCandidateName(name)) << name;
    for (const char* name : {"", ".trial.cxf", ".", "trial.cxf~", "trial.tmp", "trial.TMP", "trial.part",
                             "trial.Part", "trial.cxf.new-a1B2c3", "trial.new-ZZZZZZ"})
        EXPECT_FALSE(CompletedFiles::isCandidateName(name)) << name;
}

TEST_F(FolderWatch, TheFolderRemovedOrMovedAwayIsReported)
{
    for (const bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "removed" : "moved away");
        const QString folder = path(removed ? "removed" : "moved");
        ASSERT_TRUE(QDir().mkdir(folder));
        const auto watch = watching(folder);
        ASSERT_TRUE(watch);
        QSignalSpy gone(watch.get(), &CompletedFiles::folderGone);
        ASSERT_TRUE(put(folder + "/pending.cxf", "pending")); // its settle time is running
        if (removed)
            ASSERT_TRUE(QDir(folder).removeRecursively());
        else
            ASSERT_EQ(::rename(native(folder).constData(), native(path("elsewhere")).constData()), 0);
        EXPECT_TRUE(gone.wait(kWaitMs));
        QSignalSpy completed(watch.get(), &CompletedFiles::completed);
        QTest::qWait(300);
        EXPECT_EQ(completed.count(), 0);
        EXPECT_EQ(gone.count(), 1);
    }
}

TEST_F(FolderWatch, AFullEventQueueIsReported)
{
    QFile limit("/proc/sys/fs/inotify/max_queued_events");
    ASSERT_TRUE(limit.open(QIODevice::ReadOnly));
    const int queued = limit.readAll().trimmed().toInt();
    if (queued <= 0 || queued > 100000)
        GTEST_SKIP() << "the system queues " << queued << " events";
    const auto watch = watching(scratch.path());
    ASSERT_TRUE(watch);
    QSignalSpy lost(watch.get(), &CompletedFiles::eventsLost);
    // One close each, none read meanwhile.
    for (int i = 0; i <= queued; ++i) {
        const int fd = ::open(native(path(QStringLiteral("%1.cxf").arg(i))).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    EXPECT_TRUE(lost.wait(kWaitMs));
}

TEST_F(FolderWatch, TheFilesThereAreListedInNameOrder)
{
    for (const char* name : {"b.cxf", "B.cxf", "a 10.cxf", "a 9.cxf", ".hidden.cxf", "c.cxf~", "d.cxf.new-a1B2c3"})
        ASSERT_TRUE(put(path(name), "x")) << name;
    ASSERT_TRUE(QDir(scratch.path()).mkdir("sub.cxf"));
    ASSERT_TRUE(QFile::link("b.cxf", path("link.cxf")));
    ASSERT_TRUE(QFile::link("nothing.cxf", path("dangling.cxf")));
    const auto listed = CompletedFiles::existingFiles(scratch.path());
    ASSERT_TRUE(std::holds_alternative<QStringList>(listed)) << std::get<QString>(listed).toStdString();
    EXPECT_EQ(std::get<QStringList>(listed),
              QStringList({path("B.cxf"), path("a 10.cxf"), path("a 9.cxf"), path("b.cxf"), path("link.cxf")}));
}

TEST_F(FolderWatch, WhatIsNoFolderIsRefusedByTheWatchAndTheList)
{
    ASSERT_TRUE(put(path("file.cxf"), "x"));
    ASSERT_EQ(::mkfifo(native(path("pipe")).constData(), 0600), 0);
    const struct {
        QString folder;
        QString reason;
    } cases[] = {
        {path("missing"), "there is no such folder"},
        {path("file.cxf"), "it is a file, not a folder"},
        {path("pipe"), "it is a named pipe, not a folder"},
        {path("file.cxf/below"), qt_error_string(ENOTDIR)},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.folder.toStdString());
        const auto watch = CompletedFiles::watch(refused.folder);
        ASSERT_TRUE(std::holds_alternative<QString>(watch));
        EXPECT_EQ(std::get<QString>(watch), refused.reason);
        const auto listed = CompletedFiles::existingFiles(refused.folder);
        ASSERT_TRUE(std::holds_alternative<QString>(listed));
        EXPECT_EQ(std::get<QString>(listed), refused.reason);
    }
}

} // namespace

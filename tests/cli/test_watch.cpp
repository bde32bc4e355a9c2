// `labmatch watch`, the hot folder, run as users run it: the program watching a
// scratch folder while the test writes into it as an instrument's software
// does, into a database in a scratch home.
#include "tests/support/ScratchHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <signal.h>

namespace {

QString fixturePath(const char* name) { return QStringLiteral(LABMATCH_FIXTURES "/") + QString::fromLatin1(name); }

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Finished {
    int status = -1;
    QString out, err;
};

class WatchTest : public testing::Test {
protected:
    WatchTest()
    {
        QDir().mkpath(folder());
        QDir().mkpath(reports());
        const Finished added = run({"standard", "add", "batch", fixturePath("batch-a.cxf"), "--tolerance", "2"});
        EXPECT_EQ(added.status, 0) << added.err.toStdString();
    }

    QString folder() const { return scratch.path() + QStringLiteral("/hot folder"); }
    QString reports() const { return scratch.path() + QStringLiteral("/reports"); }

    Finished run(const QStringList& arguments) const
    {
        QProcess process;
        process.start(QStringLiteral(LABMATCH_PROGRAM), arguments);
        if (!process.waitForFinished(120000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QJsonArray trials() const
    {
        return QJsonDocument::fromJson(run({"trials", "batch", "--json"}).out.toUtf8()).array();
    }

    ScratchHome home;
    QTemporaryDir scratch;
};

// A watch running beside the test; its announcements read line by line.
class RunningWatch {
public:
    explicit RunningWatch(const QStringList& options)
    {
        process.start(QStringLiteral(LABMATCH_PROGRAM), QStringList{"watch"} << options);
        process.waitForStarted();
    }
    ~RunningWatch()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    RunningWatch(const RunningWatch&) = delete;
    RunningWatch& operator=(const RunningWatch&) = delete;

    // Waits, within a deadline that only keeps a broken watch from hanging the run,
    // until so many lines are announced in all.
    QList<QJsonObject> announced(qsizetype count)
    {
        const QDeadlineTimer deadline(60000);
        while (lines.size() < count && !deadline.hasExpired() && process.state() == QProcess::Running) {
            process.waitForReadyRead(100);
            while (process.canReadLine())
                lines << QJsonDocument::fromJson(process.readLine()).object();
        }
        return lines;
    }

    // Ready once it announces a first measurement, put there for it: the lines
    // from then on are the test's.
    bool ready(const QString& folder)
    {
        if (!QFile::copy(fixturePath("batch-a.cxf"), folder + QStringLiteral("/0 ready.cxf")))
            return false;
        if (announced(1).size() != 1)
            return false;
        lines.clear();
        return true;
    }

    int stop()
    {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        if (!process.waitForFinished(60000))
            return -1;
        while (process.canReadLine())
            lines << QJsonDocument::fromJson(process.readLine()).object();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString errors() { return QString::fromUtf8(process.readAllStandardError()); }

    QProcess process;
    QList<QJsonObject> lines;
};

// Written slowly in pieces, each closed before the next: checked once, when
// complete. Replaced by a rename, as instruments' software saves: a new trial.
// A file that is no measurement is told and skipped; the watch goes on. The
// announcements are the trials recorded, and the reports are there.
TEST_F(WatchTest, ChecksEachCompleteFileOnceAndGoesOnPastABadOne)
{
    RunningWatch watch({"--standard", "batch", "--report-dir", reports(), folder()});
    ASSERT_TRUE(watch.ready(folder())) << watch.errors().toStdString();

    const QByteArray sample = contentsOf(fixturePath("batch-b.cxf"));
    const QString slow = folder() + QStringLiteral("/run 7.cxf");
    for (int piece = 0; piece < 3; ++piece) {
        QFile file(slow);
        ASSERT_TRUE(file.open(QIODevice::Append));
        const qsizetype size = sample.size() / 3;
        file.write(piece < 2 ? sample.mid(piece * size, size) : sample.mid(piece * size));
        file.close();
        QThread::msleep(150);
    }
    QList<QJsonObject> lines = watch.announced(1);
    ASSERT_EQ(lines.size(), 1) << watch.errors().toStdString();
    EXPECT_EQ(lines[0]["file"].toString(), slow);
    EXPECT_EQ(lines[0]["verdict"].toString(), "fail");
    EXPECT_EQ(lines[0]["patches"].toInt(), 3);
    EXPECT_EQ(lines[0]["failed"].toInt(), 1);
    EXPECT_EQ(lines[0]["report"].toString(), reports() + QStringLiteral("/run 7.pdf"));
    EXPECT_TRUE(contentsOf(reports() + QStringLiteral("/run 7.pdf")).startsWith("%PDF"));

    ASSERT_TRUE(writeFile(folder() + QStringLiteral("/broken.cxf"), "this is not XML"));
    // Saved again under the same name, through a temporary file the watch leaves alone.
    ASSERT_TRUE(writeFile(folder() + QStringLiteral("/run 7.cxf.tmp"), contentsOf(fixturePath("batch-a.cxf"))));
    ASSERT_TRUE(QFile::remove(slow));
    ASSERT_TRUE(QFile::rename(folder() + QStringLiteral("/run 7.cxf.tmp"), slow));
    lines = watch.announced(2);
    ASSERT_EQ(lines.size(), 2) << watch.errors().toStdString();
    EXPECT_EQ(lines[1]["file"].toString(), slow);
    EXPECT_EQ(lines[1]["verdict"].toString(), "pass");
    EXPECT_GT(lines[1]["trial"].toInt(), lines[0]["trial"].toInt());

    EXPECT_EQ(watch.stop(), 0);
    EXPECT_EQ(watch.lines.size(), 2);
    const QString errors = watch.errors();
    EXPECT_TRUE(errors.contains("broken.cxf")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("run 7")) << errors.toStdString();
    const QJsonArray recorded = trials();
    ASSERT_EQ(recorded.size(), 3); // and the first, that told the watch was ready
    EXPECT_EQ(recorded[0].toObject()["id"].toInteger(), lines[1]["trial"].toInteger());
}

// SIGTERM while a pile of files is being checked: the file in hand is
// finished, the rest left; every trial recorded is announced, and no other.
TEST_F(WatchTest, SigtermStopsAfterTheFileInHand)
{
    RunningWatch watch({"--standard", "batch", folder()});
    ASSERT_TRUE(watch.ready(folder())) << watch.errors().toStdString();
    // Samples of many spectral patches, so that checking them all takes a while.
    const QByteArray sample = contentsOf(fixturePath("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf"));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(writeFile(folder() + QStringLiteral("/sheet %1.cxf").arg(i, 2, 10, QLatin1Char('0')), sample));
    ASSERT_GE(watch.announced(1).size(), 1) << watch.errors().toStdString();
    EXPECT_EQ(watch.stop(), 0);
    EXPECT_EQ(qsizetype(trials().size()), watch.lines.size() + 1);
    EXPECT_LT(watch.lines.size(), 100);
    EXPECT_TRUE(watch.errors().isEmpty()) << watch.errors().toStdString();
}

// --once: what the folder holds, the worst verdict as the exit status; run
// again (as cron would), what has a trial already is not checked again.
TEST_F(WatchTest, OnceChecksWhatIsThereAndExitsWithTheWorstVerdict)
{
    ASSERT_TRUE(QFile::copy(fixturePath("batch-a.cxf"), folder() + QStringLiteral("/a.cxf")));
    ASSERT_TRUE(QFile::copy(fixturePath("batch-b.cxf"), folder() + QStringLiteral("/b.cxf")));
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("older")));
    ASSERT_TRUE(writeFile(folder() + QStringLiteral("/.hidden.cxf"), "not looked at"));

    const Finished first = run({"watch", "--once", "--standard", "batch", folder()});
    EXPECT_EQ(first.status, 1) << first.err.toStdString();
    const QStringList lines = first.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << first.out.toStdString();
    EXPECT_TRUE(lines[0].contains("\"verdict\":\"pass\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("\"verdict\":\"fail\"")) << lines[1].toStdString();
    EXPECT_TRUE(first.err.isEmpty()) << first.err.toStdString();

    ASSERT_TRUE(writeFile(folder() + QStringLiteral("/c.cxf"), "<cc:CxF"));
    const Finished again = run({"watch", "--once", "--standard", "batch", folder()});
    EXPECT_EQ(again.status, 2);
    EXPECT_TRUE(again.out.isEmpty()) << again.out.toStdString();
    EXPECT_TRUE(again.err.contains("c.cxf")) << again.err.toStdString();
    EXPECT_EQ(trials().size(), 2);
}

TEST_F(WatchTest, RefusesWhatCannotBeWatched)
{
    struct Case {
        QStringList arguments;
        QString err;
    };
    const Case cases[] = {
        {{folder()}, "labmatch: watch: expected --standard NAME"},
        {{"--standard", "batch"}, "labmatch: watch: expected one FOLDER, got 0"},
        {{"--standard", "batch", "--report-dir", folder(), folder()},
         "labmatch: watch: --report-dir must be another folder than the one watched"},
        {{"--standard", "none", "--once", folder()}, "labmatch: no standard “none”"},
        {{"--standard", "batch", "--once", scratch.path() + "/nothing"}, "labmatch: watch: " + scratch.path() + "/nothing: "},
    };
    for (const Case& c : cases) {
        const Finished refused = run(QStringList{"watch"} << c.arguments);
        EXPECT_EQ(refused.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(refused.err.startsWith(c.err)) << refused.err.toStdString();
        EXPECT_TRUE(refused.out.isEmpty());
    }
}

} // namespace

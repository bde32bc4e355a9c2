// standard, check, trials and report --trial as users run them, against an
// SQLite file and against a PostgreSQL server the test starts: one body of
// cases for both.
#include "comparison/PreferenceDefaults.h"
#include "platform/UserDefaults.h"
#include "standards/StandardsStore.h"
#include "tests/support/CommandRun.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/ScratchHome.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Server { SQLite, PostgreSQL };

const QString kName = QStringLiteral("x'; DROP TABLE trials; --");

QByteArray bytesAt(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StandardsCommandsTest : public testing::TestWithParam<Server> {
protected:
    StandardsCommandsTest() : defaults(home.path() + QStringLiteral("/labmatch.ini"))
    {
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}});
    }

    void SetUp() override
    {
        if (GetParam() == Server::SQLite) {
            url = QStringLiteral("sqlite:") + home.path() + QStringLiteral("/standards.sqlite");
            return;
        }
        PostgresServer* server = PostgresServer::shared();
        if (!server)
            GTEST_SKIP() << "PostgreSQL cases skipped: " << PostgresServer::failure().toStdString();
        const auto fresh = server->freshDatabase();
        ASSERT_TRUE(fresh);
        url = *fresh;
    }

    // In this process, as labmatch runs the command line.
    Outcome run(QStringList arguments)
    {
        arguments.insert(arguments.size() > 1 && arguments[0] == "standard" ? 2 : 1, "--database=" + url);
        return runCommand(arguments, defaults);
    }

    // The program itself, in the scratch home.
    QProcess* start(QStringList arguments, const QProcessEnvironment& extra = {})
    {
        arguments.insert(arguments.size() > 1 && arguments[0] == "standard" ? 2 : 1, "--database=" + url);
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(extra);
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(LABMATCH_PROGRAM), arguments);
        processes.push_back(std::move(process));
        return processes.back().get();
    }

    Outcome program(const QStringList& arguments)
    {
        QProcess* process = start(arguments);
        EXPECT_TRUE(process->waitForFinished(60000)) << arguments.join(' ').toStdString();
        return {process->exitCode(), QString::fromUtf8(process->readAllStandardOutput()),
                QString::fromUtf8(process->readAllStandardError())};
    }

    QJsonArray trialsJson(const QString& name, const QStringList& more = {})
    {
        const Outcome listed = run(QStringList{"trials", "--json", name} + more);
        EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
        return QJsonDocument::fromJson(listed.out.toUtf8()).array();
    }

    QString copied(const QString& fixture, const QString& name)
    {
        return writtenFile(folder, name, fixtureBytes(fixture));
    }

    ScratchHome home;
    QTemporaryDir folder;
    UserDefaults defaults;
    QString url;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_P(StandardsCommandsTest, CheckPrintsWhatCompareEachPrintsAndRecordsATrialPerSample)
{
    const QString reference = copied("batch-a.cxf", "approved.cxf");
    const QString sample = copied("batch-b.cxf", "trial.cxf");
    const QStringList choices{"--metric", "de00", "--tolerance", "1.5", "--pairing", "name"};
    const Outcome added = run(QStringList{"standard", "add"} + choices + QStringList{kName, reference});
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    const Outcome taken = run({"standard", "add", kName, reference});
    EXPECT_EQ(taken.status, 2);
    EXPECT_TRUE(taken.err.contains("--replace"));

    const Outcome compared = runCommand(QStringList{"compare", "--each"} + choices + QStringList{reference, sample}, defaults);
    // The same file twice is two trials.
    const Outcome checked = run({"check", "--operator", "anna", "--note", kName, kName, sample, sample});
    EXPECT_EQ(checked.status, compared.status);
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.out, compared.out + compared.out);
    EXPECT_EQ(checked.err.count("recorded"), 2);

    const QJsonArray trials = trialsJson(kName);
    ASSERT_EQ(trials.size(), 2);
    EXPECT_GT(trials[0]["id"].toInteger(), trials[1]["id"].toInteger()); // newest first
    for (const QJsonValue& trial : trials) {
        EXPECT_EQ(trial["verdict"].toString(), "fail");
        EXPECT_EQ(trial["patches"].toInt(), 3);
        EXPECT_EQ(trial["failed"].toInt(), 1);
        EXPECT_EQ(trial["sample"].toString(), sample);
        EXPECT_NEAR(trial["largest_delta_e"].toDouble(), 5.6823, 1e-4);
    }
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    EXPECT_EQ(trialsJson(kName, {"--since", tomorrow}).size(), 0);
    EXPECT_EQ(trialsJson(kName, {"--since", QDate::currentDate().addDays(-1).toString(Qt::ISODate), "--until", tomorrow}).size(), 2);
    const Outcome csv = run({"trials", "--csv", kName});
    EXPECT_EQ(csv.out.count("\r\n"), 3);
    EXPECT_TRUE(csv.out.startsWith("id,measured,verdict"));
    const Outcome bad = run({"trials", "--since", "yesterday", kName});
    EXPECT_EQ(bad.status, 2);

    // The name is text: listed as given, and every table still there.
    const Outcome listed = run({"standard", "list", "--json"});
    const QJsonArray standards = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    ASSERT_EQ(standards.size(), 1);
    EXPECT_EQ(standards[0]["name"].toString(), kName);
    EXPECT_EQ(standards[0]["formula"].toString(), "de00:1:1:1");
    EXPECT_EQ(standards[0]["patch_count"].toInt(), 3);

    // Replaced, the standard keeps its old trials; removed, it keeps them unless asked.
    ASSERT_EQ(run({"standard", "add", "--replace", "--tolerance", "10", kName, reference}).status, 0);
    EXPECT_EQ(run({"check", kName, sample}).status, 0);
    EXPECT_EQ(trialsJson(kName).size(), 3);
    EXPECT_EQ(run({"standard", "remove", kName}).status, 0);
    EXPECT_EQ(trialsJson(kName).size(), 3);
    EXPECT_EQ(run({"standard", "show", kName}).status, 2);
    EXPECT_EQ(run({"check", kName, sample}).status, 2);
}

TEST_P(StandardsCommandsTest, ChecksUnderSecondaryIlluminantsFromTheStoredSpectra)
{
    const QString reference = copied("cgats-colorport-first-24-lab-spectral.txt", "approved.txt");
    const QStringList choices{"--illuminants", "D65/10,A/10", "--mi-tolerance", "0.5"};
    ASSERT_EQ(run(QStringList{"standard", "add"} + choices + QStringList{"colorport", reference}).status, 0);
    const QString sample = copied("cgats-colorport-first-24-lab-spectral.txt", "sample.txt");
    const Outcome compared =
        runCommand(QStringList{"compare", "--each", "--json"} + choices + QStringList{reference, sample}, defaults);
    const Outcome checked = run({"check", "--json", "colorport", sample});
    EXPECT_EQ(checked.status, compared.status);
    EXPECT_EQ(checked.out, compared.out);
    EXPECT_TRUE(checked.out.contains("\"under\""));
    const Outcome shown = run({"standard", "show", "--json", "colorport"});
    const QJsonObject standard = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    EXPECT_EQ(standard["illuminants"].toString(), "D65/10,A/10");
    EXPECT_TRUE(standard["patches"][0]["spectrum"].toBool());
}

TEST_P(StandardsCommandsTest, ReportsARecordedTrialWhenItsFilesAreGone)
{
    const QString reference = copied("batch-a.cxf", "approved.cxf");
    const QString sample = copied("batch-b.cxf", "trial.cxf");
    ASSERT_EQ(run({"standard", "add", "--metric", "de00", "--tolerance", "1.5", "red", reference}).status, 0);
    const QString fresh = folder.filePath("fresh.pdf");
    const Outcome unrecorded = program({"report", "--standard", "red", "-o", fresh, sample});
    EXPECT_EQ(unrecorded.status, 1) << unrecorded.err.toStdString();
    EXPECT_TRUE(trialsJson("red").isEmpty());
    ASSERT_EQ(run({"check", "red", sample}).status, 1);
    const qint64 id = trialsJson("red").at(0)["id"].toInteger();
    QFile::remove(reference);
    QFile::remove(sample);

    const QString pdf = folder.filePath("trial.pdf");
    const Outcome reported = program({"report", "--trial", QString::number(id), "-o", pdf});
    EXPECT_EQ(reported.status, 1) << reported.err.toStdString();
    // The same report as the one made before, but for when it was made.
    const auto text = [](const QString& path) {
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", path, "-"});
        pdftotext.waitForFinished();
        QStringList lines = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\n');
        lines.removeIf([](const QString& line) {
            return line.contains(QRegularExpression("\\d{4}-\\d\\d-\\d\\d|\\d\\d:\\d\\d"));
        });
        return lines.join('\n');
    };
    const QString stored = text(pdf);
    EXPECT_TRUE(stored.contains("5.6823"));
    EXPECT_TRUE(stored.contains("A3"));
    EXPECT_EQ(stored, text(fresh));
    EXPECT_EQ(program({"report", "--trial", QString::number(id + 1000), "-o", pdf}).status, 2);
}

TEST_P(StandardsCommandsTest, EightProcessesRecordingFiftyTrialsEachKeepAllFourHundred)
{
    const QString reference = copied("batch-a.cxf", "approved.cxf");
    ASSERT_EQ(run({"standard", "add", "red", reference}).status, 0);
    QList<QProcess*> writers;
    for (int i = 0; i < 8; ++i) {
        auto writer = std::make_unique<QProcess>();
        writer->start("sh", {"-c",
                             "for i in $(seq 50); do \"$0\" check --database=\"$1\" red \"$2\" 2>/dev/null >/dev/null; "
                             "[ $? -le 1 ] || exit 1; done",
                             QStringLiteral(LABMATCH_PROGRAM), url, fixturePath("batch-b.cxf")});
        writers << writer.get();
        processes.push_back(std::move(writer));
    }
    for (QProcess* writer : writers) {
        EXPECT_TRUE(writer->waitForFinished(600000));
        EXPECT_EQ(writer->exitCode(), 0);
    }
    const QJsonArray trials = trialsJson("red");
    EXPECT_EQ(trials.size(), 400);
    QSet<qint64> ids;
    for (const QJsonValue& trial : trials)
        ids << trial["id"].toInteger();
    EXPECT_EQ(ids.size(), 400);
}

TEST_P(StandardsCommandsTest, AKilledCheckLeavesNoHalfTrial)
{
    const QString reference = copied("batch-a.cxf", "approved.cxf");
    ASSERT_EQ(run({"standard", "add", "red", reference}).status, 0);
    const QString marker = folder.filePath("in-transaction");
    QProcessEnvironment pause;
    pause.insert("LABMATCH_TEST_PAUSE_BEFORE_COMMIT", marker);
    QProcess* check = start({"check", "red", fixturePath("batch-b.cxf"), fixturePath("batch-a.cxf")}, pause);
    for (int i = 0; i < 600 && !QFile::exists(marker); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(marker));
    ::kill(pid_t(check->processId()), SIGKILL);
    check->waitForFinished();
    EXPECT_EQ(check->exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(trialsJson("red").isEmpty());
    // Nothing is left locked either: the next check records its trial.
    EXPECT_EQ(run({"check", "red", fixturePath("batch-a.cxf")}).status, 0);
    EXPECT_EQ(trialsJson("red").size(), 1);
}

// A sample from standard input is kept as it came: "-", with the SHA-256 of its bytes.
TEST_P(StandardsCommandsTest, ChecksASampleFromStandardInput)
{
    ASSERT_EQ(run({"standard", "add", "red", copied("batch-a.cxf", "approved.cxf")}).status, 0);
    QProcess* check = start({"check", "--json", "red", "-"});
    check->write(fixtureBytes("batch-b.cxf"));
    check->closeWriteChannel();
    ASSERT_TRUE(check->waitForFinished(60000));
    EXPECT_EQ(check->exitCode(), 1) << check->readAllStandardError().toStdString();
    const QJsonObject printed = QJsonDocument::fromJson(check->readAllStandardOutput()).object();
    EXPECT_EQ(printed["sample"]["file"].toString(), "-");
    const QJsonArray trials = trialsJson("red");
    ASSERT_EQ(trials.size(), 1);
    EXPECT_EQ(trials[0]["sample"].toString(), "-");
    auto database = Database::open(url);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Database>>(database));
    const auto trial = std::get<std::optional<Trial>>(
        StandardsStore(*std::get<std::unique_ptr<Database>>(database)).trial(trials[0]["id"].toInteger()));
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->sampleSha256,
              QCryptographicHash::hash(fixtureBytes("batch-b.cxf"), QCryptographicHash::Sha256).toHex());
}

INSTANTIATE_TEST_SUITE_P(Servers, StandardsCommandsTest, testing::Values(Server::SQLite, Server::PostgreSQL),
                         [](const testing::TestParamInfo<Server>& info) {
                             return info.param == Server::SQLite ? "SQLite" : "PostgreSQL";
                         });

class DatabaseFileTest : public testing::Test {
protected:
    DatabaseFileTest() : defaults(home.path() + QStringLiteral("/labmatch.ini")) {}
    Outcome run(const QStringList& arguments) { return runCommand(arguments, defaults); }

    ScratchHome home;
    UserDefaults defaults;
};

TEST_F(DatabaseFileTest, TheDefaultFileOrThePreferencesDatabase)
{
    ASSERT_EQ(run({"standard", "add", "red", fixturePath("red-1.cxf")}).status, 0);
    EXPECT_TRUE(QFile::exists(home.dataHome() + "/labmatch/labmatch.sqlite"));
    const QString elsewhere = home.path() + "/lab.sqlite";
    ASSERT_FALSE(defaults.setObject("sqlite:" + elsewhere, PrefKey_database));
    EXPECT_EQ(run({"standard", "list"}).out, QString());
    ASSERT_EQ(run({"standard", "add", "blue", fixturePath("red-1.cxf")}).status, 0);
    EXPECT_TRUE(run({"standard", "list"}).out.startsWith("blue\t"));
}

TEST_F(DatabaseFileTest, RefusesAPasswordInTheUrlAndAFileThatIsNoDatabase)
{
    const Outcome password = run({"standard", "list", "--database", "postgresql://qc:secret@db.lab/labmatch"});
    EXPECT_EQ(password.status, 2);
    EXPECT_TRUE(password.err.contains(".pgpass"));
    const QString path = home.path() + "/notes.sqlite";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database\n");
    file.close();
    const Outcome refused = run({"standard", "add", "--database", "sqlite:" + path, "red", fixturePath("red-1.cxf")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(path)) << refused.err.toStdString();
    EXPECT_EQ(bytesAt(path), "not a database\n");
}

// Another user's database, readable and not writable: it lists, and refuses to record.
TEST_F(DatabaseFileTest, AReadOnlyDatabaseListsAndRefusesWrites)
{
    const QString folder = home.path() + "/shared";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString url = "sqlite:" + folder + "/lab.sqlite";
    ASSERT_EQ(run({"standard", "add", "--database", url, "red", fixturePath("batch-a.cxf")}).status, 0);
    ASSERT_EQ(run({"check", "--database", url, "red", fixturePath("batch-b.cxf")}).status, 1);
    const QByteArray before = bytesAt(folder + "/lab.sqlite");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const passwd* nobody = ::getpwnam("nobody");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_TRUE(nobody);
        // The folders down to the database are for everyone to read, written by root alone.
        for (QString path = folder; path.startsWith(home.path()); path = QFileInfo(path).path())
            ::chmod(QFile::encodeName(path).constData(), 0755);
        environment.insert("HOME", folder);
        environment.insert("XDG_CONFIG_HOME", folder);
        environment.insert("XDG_DATA_HOME", folder);
    } else {
        ::chmod(QFile::encodeName(folder + "/lab.sqlite").constData(), 0444);
        ::chmod(QFile::encodeName(folder).constData(), 0555);
    }
    const auto asReader = [&](const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        if (root) {
            const uid_t uid = nobody->pw_uid;
            const gid_t gid = nobody->pw_gid;
            process.setChildProcessModifier([uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(127);
            });
        }
        process.start(QStringLiteral(LABMATCH_PROGRAM), arguments);
        process.waitForFinished(60000);
        return Outcome{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                       QString::fromUtf8(process.readAllStandardError())};
    };
    const Outcome listed = asReader({"standard", "list", "--database", url});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.startsWith("red\t"));
    const Outcome trials = asReader({"trials", "--csv", "--database", url, "red"});
    EXPECT_EQ(trials.status, 0) << trials.err.toStdString();
    EXPECT_EQ(trials.out.count("\r\n"), 2);
    for (const QStringList& write : {QStringList{"check", "--database", url, "red", fixturePath("batch-b.cxf")},
                                     QStringList{"standard", "add", "--database", url, "blue", fixturePath("red-1.cxf")},
                                     QStringList{"standard", "remove", "--database", url, "red"}}) {
        const Outcome refused = asReader(write);
        EXPECT_EQ(refused.status, 2) << write.join(' ').toStdString();
        EXPECT_TRUE(refused.err.contains("read-only")) << refused.err.toStdString();
    }
    EXPECT_EQ(bytesAt(folder + "/lab.sqlite"), before);
    if (!root)
        ::chmod(QFile::encodeName(folder).constData(), 0755);
}

} // namespace

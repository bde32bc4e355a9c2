// A PostgreSQL server of the test's own: initdb in a scratch folder, listening
// on no TCP port, only on a Unix socket in that folder; run as nobody when the
// test runs as root (the server refuses root). It stops by its PID when the
// object goes, and with the test's process should that die first.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <memory>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

class PostgresServer {
public:
    // The newest server's binaries; none when no server is installed.
    static std::optional<QString> binaries()
    {
        const QStringList versions =
            QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (auto version = versions.crbegin(); version != versions.crend(); ++version) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*version);
            if (QFileInfo(bin + "/initdb").isExecutable() && QFileInfo(bin + "/postgres").isExecutable())
                return bin;
        }
        return std::nullopt;
    }

    // The one server of the test program, started on first use; none when it
    // cannot be, with why in failure().
    static PostgresServer* shared()
    {
        static const std::unique_ptr<PostgresServer> server = std::make_unique<PostgresServer>();
        return server->running() ? server.get() : nullptr;
    }
    static QString failure() { return shared_failure(); }

    PostgresServer()
    {
        const std::optional<QString> bin = binaries();
        if (!bin) {
            shared_failure() = QStringLiteral("no PostgreSQL server binaries under /usr/lib/postgresql/*/bin");
            return;
        }
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody) {
                shared_failure() = QStringLiteral("running as root, and there is no user nobody to run the server as");
                return;
            }
            uid_ = nobody->pw_uid;
            gid_ = nobody->pw_gid;
            user_ = QStringLiteral("nobody");
            if (::chown(QFile::encodeName(folder_.path()).constData(), uid_, gid_) != 0) {
                shared_failure() = QStringLiteral("cannot give the scratch folder to nobody");
                return;
            }
        } else {
            user_ = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        }
        const QString data = folder_.filePath(QStringLiteral("data"));
        QProcess initdb;
        prepare(initdb);
        initdb.start(*bin + "/initdb", {"-D", data, "-A", "trust", "-E", "UTF8", "--no-locale", "-U", user_});
        if (!initdb.waitForFinished(120000) || initdb.exitCode() != 0) {
            shared_failure() = QStringLiteral("initdb failed: %1").arg(QString::fromLocal8Bit(initdb.readAllStandardError()));
            return;
        }
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.setStandardOutputFile(folder_.filePath(QStringLiteral("server.log")));
        prepare(server_);
        server_.start(*bin + "/postgres",
                      {"-D", data, "-k", folder_.path(), "-c", "listen_addresses=", "-c", "fsync=off"});
        if (!server_.waitForStarted()) {
            shared_failure() = QStringLiteral("postgres did not start");
            return;
        }
        for (int tries = 0; tries < 300; ++tries) {
            if (run(QStringLiteral("SELECT 1"))) {
                running_ = true;
                return;
            }
            QThread::msleep(100);
        }
        shared_failure() = QStringLiteral("the server did not accept connections");
    }

    ~PostgresServer()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(server_.processId()), SIGINT); // a fast shutdown
        if (!server_.waitForFinished(30000)) {
            ::kill(pid_t(server_.processId()), SIGKILL);
            server_.waitForFinished();
        }
    }

    bool running() const { return running_; }

    // A fresh database of the server, as a URL with its socket folder for host.
    std::optional<QString> freshDatabase()
    {
        const QString name = QStringLiteral("test%1").arg(++databases_);
        if (!run(QStringLiteral("CREATE DATABASE %1").arg(name)))
            return std::nullopt;
        return urlOf(name);
    }

    QString urlOf(const QString& database) const
    {
        return QStringLiteral("postgresql://%1@%2/%3")
            .arg(user_, QString::fromUtf8(QUrl::toPercentEncoding(folder_.path())), database);
    }

private:
    static QString& shared_failure()
    {
        static QString text;
        return text;
    }

    void prepare(QProcess& process) const
    {
        const uid_t uid = uid_;
        const gid_t gid = gid_;
        process.setWorkingDirectory(folder_.path());
        process.setChildProcessModifier([uid, gid] {
            // The server goes with the test, however the test ends.
            ::prctl(PR_SET_PDEATHSIG, SIGINT);
            if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
                ::_exit(127);
        });
    }

public:
    // Runs the statement in one of the server's databases, as its owner.
    bool run(const QString& statement, const QString& database = QStringLiteral("postgres")) const
    {
        bool done = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("test-admin"));
            db.setHostName(folder_.path());
            db.setUserName(user_);
            db.setDatabaseName(database);
            if (db.open()) {
                QSqlQuery query(db);
                done = query.exec(statement);
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("test-admin"));
        return done;
    }

private:
    QTemporaryDir folder_;
    QProcess server_;
    QString user_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool running_ = false;
    int databases_ = 0;
};

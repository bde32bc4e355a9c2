// The database standards and trials are kept in: an SQLite file by default, a
// lab's PostgreSQL server when a URL names one. Opening it brings its schema
// up to the version this program knows; a file that is not an SQLite database
// of ours, a damaged one, or a schema newer than this program's is refused and
// left as it is. Passwords never pass through here: libpq finds them in
// PGPASSFILE or ~/.pgpass, or the server authenticates the user itself.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

class Database {
public:
    enum class Kind { SQLite, PostgreSQL };
    static constexpr int kSchemaVersion = 1;

    // "sqlite:PATH", or "postgresql://[user@]host[:port]/name" with the host a
    // name, an address, or a socket folder (percent-encoded, "%2Frun%2Fpostgresql").
    // An empty URL is the default file. A message for what cannot be opened.
    static std::variant<std::unique_ptr<Database>, QString> open(const QString& url);
    // sqlite:$XDG_DATA_HOME/labmatch/labmatch.sqlite
    static QString defaultUrl();

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QSqlDatabase connection() const { return QSqlDatabase::database(connectionName_, false); }
    Kind kind() const { return kind_; }
    // An SQLite file this user may not write: read, never written.
    bool readOnly() const { return readOnly_; }
    // Where it is, for messages: the file's path, or the server's URL.
    QString where() const { return where_; }
    // The SQLite file it lies in, to watch for other writers; empty for a server's.
    QString file() const { return file_; }

    // A transaction that writes: SQLite takes the write lock at once, so that
    // writers wait their turn (up to the busy timeout) rather than fail midway.
    std::optional<QString> beginWrite();
    std::optional<QString> commit();
    void rollback();

private:
    Database(QString connectionName, Kind kind, QString where, QString file, bool readOnly);

    QString connectionName_;
    Kind kind_;
    QString where_;
    QString file_;
    bool readOnly_;
};

// "PATH: what went wrong" of the last error of a query or of the connection.
QString failureOf(const Database& database, const QString& what);

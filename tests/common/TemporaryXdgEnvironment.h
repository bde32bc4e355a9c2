// HOME and every XDG folder variable inside a temporary folder for as long as
// it lives, so that a test never sees the user's own folders.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <utility>

class TemporaryXdgEnvironment {
public:
    TemporaryXdgEnvironment()
    {
        for (auto& [name, previous] : saved_) {
            previous = qgetenv(name);
            const QString folder = root_.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(folder);
            qputenv(name, folder.toLocal8Bit());
        }
    }
    ~TemporaryXdgEnvironment()
    {
        for (const auto& [name, previous] : saved_)
            qputenv(name, previous);
    }
    TemporaryXdgEnvironment(const TemporaryXdgEnvironment&) = delete;
    TemporaryXdgEnvironment& operator=(const TemporaryXdgEnvironment&) = delete;

    QString folder(const char* name) const { return QString::fromLocal8Bit(qgetenv(name)); }
    QString path(const QString& relative) const { return root_.filePath(relative); }
    QDir home() const { return QDir(folder("HOME")); }

private:
    QTemporaryDir root_;
    std::array<std::pair<const char*, QByteArray>, 7> saved_{{{"HOME", {}},
                                                              {"XDG_DATA_HOME", {}},
                                                              {"XDG_CONFIG_HOME", {}},
                                                              {"XDG_CACHE_HOME", {}},
                                                              {"XDG_DATA_DIRS", {}},
                                                              {"XDG_CONFIG_DIRS", {}},
                                                              {"XDG_STATE_HOME", {}}}};
};

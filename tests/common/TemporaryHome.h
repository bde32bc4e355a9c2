// A temporary home folder, with the XDG folders inside it, while it lives:
// tests that write to standard folders never reach the user's.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <array>
#include <optional>
#include <utility>

class TemporaryHome {
public:
    TemporaryHome()
    {
        for (auto& [name, saved] : saved_) {
            if (qEnvironmentVariableIsSet(name))
                saved = qgetenv(name);
        }
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home_.filePath(".config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", home_.filePath(".local/share").toLocal8Bit());
    }
    ~TemporaryHome()
    {
        for (const auto& [name, saved] : saved_) {
            if (saved)
                qputenv(name, *saved);
            else
                qunsetenv(name);
        }
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QDir dir() const { return QDir(home_.path()); }

private:
    QTemporaryDir home_;
    std::array<std::pair<const char*, std::optional<QByteArray>>, 3> saved_{
        {{"HOME", {}}, {"XDG_CONFIG_HOME", {}}, {"XDG_DATA_HOME", {}}}};
};

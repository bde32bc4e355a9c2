// A home and XDG folders of the test's own, for as long as the object lives:
// nothing a test runs finds the user's.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <utility>
#include <vector>

class ScratchHome {
public:
    ScratchHome()
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            saved_.emplace_back(name, qgetenv(name));
            const QString folder = folder_.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(folder);
            qputenv(name, QFile::encodeName(folder));
        }
    }
    ~ScratchHome()
    {
        for (const auto& [name, value] : saved_)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    QString path() const { return folder_.path(); }
    QString dataHome() const { return folder_.filePath(QStringLiteral("xdg_data_home")); }

private:
    QTemporaryDir folder_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

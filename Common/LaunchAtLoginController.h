// Whether the program starts with the session, kept in the XDG autostart
// entries. The folders are watched, so that a change made by another program
// or by hand is announced like one made here.
#pragma once

#include "platform/AutostartEntries.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

using LoginItemList = std::vector<AutostartEntries::Entry>;

class LaunchAtLoginController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
public:
    explicit LaunchAtLoginController(QObject* parent = nullptr);

    // The program's own file.
    static QString appURL();
    // The first entry whose program is the file, both taken through every
    // link on their way (a linked parent folder too).
    static std::optional<AutostartEntries::Entry> findItemWithURL(const QString& url, const LoginItemList& list);
    LoginItemList loginItems() const;
    // Makes the login items exactly these: an entry that starts now and is
    // not among them is turned off, and each of them that does not start yet
    // gets an entry of its program. False when an entry cannot be written.
    bool setLoginItems(const LoginItemList& items);

    bool willLaunchAtLogin(const QString& url) const;
    void setLaunchAtLogin(bool enabled, const QString& url);
    bool launchAtLogin() const;
    void setLaunchAtLogin(bool enabled);

signals:
    void launchAtLoginWillChange();
    void launchAtLoginChanged();

private:
    void sharedFileListDidChange();
    void watchFolders();

    QFileSystemWatcher watcher_;
};

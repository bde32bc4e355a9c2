#include "Common/LaunchAtLoginController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The same program reached through links, its own or its folders', is one.
QString canonicalProgram(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool hasEntryAt(const LoginItemList& list, const QString& path)
{
    return std::any_of(list.begin(), list.end(),
                       [&path](const AutostartEntries::Entry& entry) { return entry.path == path; });
}

} // namespace

LaunchAtLoginController::LaunchAtLoginController(QObject* parent) : QObject(parent)
{
    watchFolders();
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LaunchAtLoginController::sharedFileListDidChange);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LaunchAtLoginController::sharedFileListDidChange);
}

QString LaunchAtLoginController::appURL()
{
    return QCoreApplication::applicationFilePath();
}

std::optional<AutostartEntries::Entry> LaunchAtLoginController::findItemWithURL(const QString& url,
                                                                               const LoginItemList& list)
{
    if (url.isEmpty())
        return std::nullopt;
    const QString wanted = canonicalProgram(url);
    for (const AutostartEntries::Entry& item : list) {
        if (!item.program.isEmpty() && canonicalProgram(item.program) == wanted)
            return item;
    }
    return std::nullopt;
}

LoginItemList LaunchAtLoginController::loginItems() const
{
    return AutostartEntries::activeEntries();
}

bool LaunchAtLoginController::setLoginItems(const LoginItemList& items)
{
    emit launchAtLoginWillChange();
    const LoginItemList current = loginItems();
    bool written = true;
    for (const AutostartEntries::Entry& entry : current)
        if (!hasEntryAt(items, entry.path))
            written = AutostartEntries::turnOff(entry) && written;
    // An entry that runs nothing cannot be written.
    for (const AutostartEntries::Entry& item : items)
        if (!hasEntryAt(current, item.path))
            written = !item.program.isEmpty() && AutostartEntries::addEntry(QFileInfo(item.program).absoluteFilePath())
                      && written;
    watchFolders();
    emit launchAtLoginChanged();
    return written;
}

bool LaunchAtLoginController::willLaunchAtLogin(const QString& url) const
{
    return findItemWithURL(url, loginItems()).has_value();
}

void LaunchAtLoginController::setLaunchAtLogin(bool enabled, const QString& url)
{
    const std::optional<AutostartEntries::Entry> item = findItemWithURL(url, loginItems());
    if (enabled && !item)
        AutostartEntries::addEntry(QFileInfo(url).absoluteFilePath());
    else if (!enabled && item)
        AutostartEntries::turnOff(*item);
    watchFolders();
}

bool LaunchAtLoginController::launchAtLogin() const
{
    return willLaunchAtLogin(appURL());
}

void LaunchAtLoginController::setLaunchAtLogin(bool enabled)
{
    emit launchAtLoginWillChange();
    setLaunchAtLogin(enabled, appURL());
    emit launchAtLoginChanged();
}

void LaunchAtLoginController::sharedFileListDidChange()
{
    watchFolders();
    emit launchAtLoginWillChange();
    emit launchAtLoginChanged();
}

// A folder that does not exist yet cannot be watched: its parent is, until it
// appears. The entries are watched too, for edits made in place.
void LaunchAtLoginController::watchFolders()
{
    QStringList paths;
    for (const QString& folder : QStringList{AutostartEntries::userFolder()} + AutostartEntries::systemFolders()) {
        const QFileInfo info(folder);
        if (info.isDir()) {
            paths << folder;
            for (const QString& name : QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files))
                paths << folder + u'/' + name;
        } else if (QFileInfo(info.absolutePath()).isDir()) {
            paths << info.absolutePath();
        }
    }
    const QStringList watched = watcher_.directories() + watcher_.files();
    QStringList added;
    for (const QString& path : paths)
        if (!watched.contains(path))
            added << path;
    if (!added.isEmpty())
        watcher_.addPaths(added);
}

// The files of one folder as they become complete: written and closed, or
// moved in whole (the instrument software writes a temporary file and renames
// it). Watched with inotify; a file closed several times in a row (written in
// pieces, or by a writer that reopens to append) is complete once no close or
// write has come for the settle time, so each complete file is announced once,
// and a replaced file once more. The folder's sub-folders, hidden files and
// temporary names are never announced (isCandidateName).
#pragma once

#include "platform/FileDescriptor.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <variant>

class QSocketNotifier;
class QTimer;

class CompletedFiles : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultSettleTime{500};

    // Watches the folder, or says why it cannot ("there is no such folder", "it
    // is a named pipe", the system's inotify limits), for the caller's sentence
    // that names the folder.
    static std::variant<std::unique_ptr<CompletedFiles>, QString>
    watch(const QString& folder, std::chrono::milliseconds settleTime = kDefaultSettleTime);

    // The candidate regular files the folder holds now, in the order of their
    // names' code points, as paths in the folder; or why it cannot be read.
    // Listed after the watch has started, nothing written meanwhile is missed.
    static std::variant<QStringList, QString> existingFiles(const QString& folder);

    // A name a measurement may have: not hidden (".name") and not a temporary
    // one, which ends in "~", ".tmp" or ".part" (in any case), or is one that
    // the program's own writer gives a file before renaming it (NAME.new-XXXXXX).
    static bool isCandidateName(const QString& name);

    ~CompletedFiles() override;
    QString folder() const { return _folder; }

signals:
    // A file, by its path in the folder, complete now.
    void completed(const QString& path);
    // The folder was removed, moved away or unmounted: nothing more will come.
    void folderGone();
    // The system dropped events (its queue was full): files may have been
    // completed unseen; existingFiles() tells what is there.
    void eventsLost();

private:
    CompletedFiles(const QString& folder, FileDescriptor inotify, std::chrono::milliseconds settleTime);
    void readEvents();
    void settleLater(const QString& name, bool startsSettling);
    void settled(const QString& name);
    void stopWatching();

    QString _folder;
    FileDescriptor _inotify;
    std::chrono::milliseconds _settleTime;
    QSocketNotifier* _notifier;
    // The files closed or moved in whose settle time runs, by name.
    QHash<QString, QTimer*> _settling;
};

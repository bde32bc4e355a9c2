// The preferences file on disk. Reading never blocks: anything but a regular
// file (a FIFO, a device, a folder) reads as nothing stored. A change holds an
// exclusive flock(2) on a lock file of its own for the whole read-modify-write
// (the kernel drops it when a writer dies, so it is never stale), reads the
// file afresh, writes a temporary file beside it, fsync()s it and renames it
// over the file. A symbolic link stays a link: its target is replaced, in the
// target's own folder, when that target is a regular file. A file that cannot
// be kept as INI text is moved aside to NAME.damaged-YYYYMMDD-HHMMSS first. A
// file whose mode has no write bit is refused, whoever asks (root too), and a
// temporary file left by a writer that died is removed by the next one.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

struct StoreReading {
    QVariantMap values;
    // Why nothing could be read although something is there; empty otherwise.
    QString problem;
};

StoreReading readPreferencesFile(const QString& path);

// Points at which a test can hold a writer.
struct StoreSeams {
    std::function<void()> lockIsHeldElsewhere; // then the writer waits for it
    std::function<void()> betweenReadAndWrite;
    std::function<void()> beforeRename; // the new file is written, not yet renamed
};

// Sets the key (none removes it). Returns why nothing was saved, or none.
std::optional<QString> changePreferencesFile(const QString& path, const QString& key,
                                             const std::optional<QVariant>& value, const StoreSeams& seams = {});

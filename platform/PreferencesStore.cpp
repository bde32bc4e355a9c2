#include "platform/PreferencesStore.h"

#include "platform/FileDescriptor.h"
#include "platform/FileKind.h"
#include "platform/IniText.h"
#include "platform/OutputFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct StoreText {
    Q_DECLARE_TR_FUNCTIONS(PreferencesStore)
};

// Preferences are a few lines; anything far larger is not ours.
constexpr qsizetype kLargestFile = 1 << 20;

// Why a step could not be taken.
struct Refusal {
    QString reason;
};

// System calls take the path in the file system's encoding; QFile::decodeName is the way back.
QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Reads errno, so call it before anything else can overwrite the failed call's code.
QString lastError() { return qt_error_string(errno); }

// The bytes of an open regular file, none when it is larger than a
// preferences file can be; errno tells a failed read.
std::variant<QByteArray, Refusal> contentsOf(int fd)
{
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Refusal{lastError()};
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
        if (bytes.size() > kLargestFile)
            return Refusal{StoreText::tr("it is larger than 1 MiB")};
    }
}

// A regular file open for reading, or none where there is no file.
struct OpenedForReading {
    FileDescriptor fd;
    bool exists = false;
};

// Opens without waiting: O_NONBLOCK keeps a FIFO from holding us, and the type
// is checked on the descriptor itself.
std::variant<OpenedForReading, Refusal> openForReading(const QString& path, int extraFlags)
{
    struct stat st {};
    // A device is not even opened: opening some has effects of its own.
    if (::stat(native(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return Refusal{StoreText::tr("it is %1").arg(fileKindName(st.st_mode))};
    FileDescriptor fd(::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags));
    if (!fd.isOpen() && errno == ENOENT)
        return OpenedForReading{};
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0)
        return Refusal{lastError()};
    if (!S_ISREG(st.st_mode))
        return Refusal{StoreText::tr("it is %1").arg(fileKindName(st.st_mode))};
    return OpenedForReading{std::move(fd), true};
}

QString cannotSave(const QString& path, const QString& reason)
{
    return StoreText::tr("cannot save the preferences in %1: %2").arg(path, reason);
}

std::optional<QString> keyFault(const QString& key)
{
    if (key.isEmpty())
        return StoreText::tr("a preference key cannot be empty");
    if (key.split('/').contains(QString()))
        return StoreText::tr("the preference key “%1” has an empty part").arg(key);
    return std::nullopt;
}

// The store's folder, made on the first change. One that cannot be looked
// at is told by the writing.
std::optional<QString> folderMadeFor(const QString& path)
{
    const std::filesystem::path folder = std::filesystem::path(native(path).toStdString()).parent_path();
    std::error_code error;
    if (folder.empty() || std::filesystem::exists(folder, error) || error)
        return std::nullopt;
    std::filesystem::create_directories(folder, error);
    if (error)
        return StoreText::tr("its folder cannot be made: %1").arg(QString::fromStdString(error.message()));
    return std::nullopt;
}

// The exclusive lock of the writers of this file, held while the descriptor lives.
std::variant<FileDescriptor, Refusal> lockWriters(const QString& file, const StoreSeams& seams)
{
    const QString lockPath = file + QStringLiteral(".flock");
    FileDescriptor fd(::open(native(lockPath).constData(),
                             O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (!fd.isOpen())
        return Refusal{StoreText::tr("its lock file %1 cannot be opened: %2").arg(lockPath, lastError())};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Refusal{StoreText::tr("its lock file %1 is not a regular file").arg(lockPath)};
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (errno != EWOULDBLOCK)
        return Refusal{StoreText::tr("its lock file %1 cannot be locked: %2").arg(lockPath, lastError())};
    if (seams.lockIsHeldElsewhere)
        seams.lockIsHeldElsewhere();
    int locked;
    do
        locked = ::flock(fd.get(), LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return Refusal{StoreText::tr("its lock file %1 cannot be locked: %2").arg(lockPath, lastError())};
    return fd;
}

// Keeps the damaged file under a name of its own beside it; the file itself
// stays until the new one replaces it, so nothing is lost on the way.
std::variant<QString, Refusal> keepDamaged(const QString& file)
{
    const QString stem = file + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1;; ++n) {
        const QString copy = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
        if (::link(native(file).constData(), native(copy).constData()) == 0)
            return copy;
        if (errno != EEXIST)
            return Refusal{StoreText::tr("it could not be kept as %1: %2").arg(copy, lastError())};
    }
}

// Only a writer holding the lock makes a new file, so under the lock any
// left beside the file are of writers that died before their rename.
void removeStaleNewFiles(const QString& file)
{
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        if (OutputFile::targetOfNewFileName(name) == info.fileName())
            ::unlink(native(folder.filePath(name)).constData());
}

} // namespace

StoreReading readPreferencesFile(const QString& path)
{
    const auto opened = openForReading(path, 0);
    if (const auto* refusal = std::get_if<Refusal>(&opened))
        return {{}, StoreText::tr("%1 is not read: %2").arg(path, refusal->reason)};
    const OpenedForReading& file = std::get<OpenedForReading>(opened);
    if (!file.exists)
        return {};
    const auto bytes = contentsOf(file.fd.get());
    if (const auto* refusal = std::get_if<Refusal>(&bytes))
        return {{}, StoreText::tr("%1 is not read: %2").arg(path, refusal->reason)};
    return {IniText(std::get<QByteArray>(bytes)).values(), {}};
}

std::optional<QString> changePreferencesFile(const QString& path, const QString& key,
                                             const std::optional<QVariant>& value, const StoreSeams& seams)
{
    if (const auto fault = keyFault(key))
        return fault;
    if (const auto reason = folderMadeFor(path))
        return cannotSave(path, *reason);
    // A read-only file is refused before its lock is taken, which another
    // user may not be able to open.
    const auto target = OutputFile::fileToReplace(path);
    if (const auto* refusal = std::get_if<OutputFile::Refusal>(&target))
        return cannotSave(path, refusal->reason);
    const QString& file = std::get<QString>(target);
    const auto lock = lockWriters(file, seams);
    if (const auto* refusal = std::get_if<Refusal>(&lock))
        return cannotSave(path, refusal->reason);

    // Afresh, under the lock: another writer may have changed it since.
    const auto opened = openForReading(file, O_NOFOLLOW);
    if (const auto* refusal = std::get_if<Refusal>(&opened))
        return cannotSave(path, refusal->reason);
    const OpenedForReading& current = std::get<OpenedForReading>(opened);
    removeStaleNewFiles(file);
    // Looks at the mode again: the file may have been made read-only while
    // the lock was awaited.
    auto output = OutputFile::open(file, {}, 0600);
    if (const auto* reason = std::get_if<QString>(&output))
        return cannotSave(path, *reason);
    OutputFile& replacement = *std::get<std::unique_ptr<OutputFile>>(output);
    const auto bytes = current.exists ? contentsOf(current.fd.get()) : QByteArray();
    const auto* tooLarge = std::get_if<Refusal>(&bytes);
    IniText text(tooLarge ? QByteArray() : std::get<QByteArray>(bytes));
    if (seams.betweenReadAndWrite)
        seams.betweenReadAndWrite();

    const std::optional<QString> damage = tooLarge ? tooLarge->reason : text.damage();
    if (current.exists && damage) {
        const auto kept = keepDamaged(file);
        if (const auto* refusal = std::get_if<Refusal>(&kept))
            return cannotSave(path, refusal->reason);
        qWarning().noquote() << StoreText::tr("labmatch: %1 could not be kept as preferences (%2); it was moved to %3")
                                    .arg(path, *damage, std::get<QString>(kept));
        text = IniText();
    }
    const QByteArray before = text.bytes();
    if (value)
        text.setValue(key, *value);
    else
        text.remove(key);
    if (text.bytes() == before && !(current.exists && damage))
        return std::nullopt; // nothing to change; the new file goes unused
    if (replacement.device().write(text.bytes()) != text.bytes().size())
        return cannotSave(path, replacement.device().errorString());
    if (seams.beforeRename)
        seams.beforeRename();
    if (const auto reason = replacement.commit())
        return cannotSave(path, *reason);
    return std::nullopt;
}

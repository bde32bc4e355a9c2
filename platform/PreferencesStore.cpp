#include "platform/PreferencesStore.h"

#include "platform/FileDescriptor.h"
#include "platform/IniText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("PreferencesStore", text); }

// Preferences are a few lines; anything far larger is not ours.
constexpr qsizetype kLargestFile = 1 << 20;

// Why a step could not be taken.
struct Refusal {
    QString reason;
};

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString lastError() { return qt_error_string(errno); }

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return tr("a folder");
    if (S_ISFIFO(mode))
        return tr("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return tr("a device");
    if (S_ISSOCK(mode))
        return tr("a socket");
    return tr("not a regular file");
}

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
            return Refusal{tr("it is larger than 1 MiB")};
    }
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += n;
    }
    return true;
}

// A regular file open for reading, or none where there is no file.
struct OpenedForReading {
    FileDescriptor fd;
    bool exists = false;
    mode_t mode = 0;
};

// Opens without waiting: O_NONBLOCK keeps a FIFO from holding us, and the type
// is checked on the descriptor itself.
std::variant<OpenedForReading, Refusal> openForReading(const QString& path, int extraFlags)
{
    struct stat st {};
    // A device is not even opened: opening some has effects of its own.
    if (::stat(native(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return Refusal{tr("it is %1").arg(kindOf(st.st_mode))};
    FileDescriptor fd(::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags));
    if (!fd.isOpen() && errno == ENOENT)
        return OpenedForReading{};
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0)
        return Refusal{lastError()};
    if (!S_ISREG(st.st_mode))
        return Refusal{tr("it is %1").arg(kindOf(st.st_mode))};
    return OpenedForReading{std::move(fd), true, st.st_mode};
}

QString cannotSave(const QString& path, const QString& reason)
{
    return tr("cannot save the preferences in %1: %2").arg(path, reason);
}

std::optional<QString> keyFault(const QString& key)
{
    if (key.isEmpty())
        return tr("a preference key cannot be empty");
    if (key.split('/').contains(QString()))
        return tr("the preference key “%1” has an empty part").arg(key);
    return std::nullopt;
}

// The mode as chmod(1) writes it, 0644.
QString octal(mode_t mode) { return QStringLiteral("%1").arg(uint(mode & 07777), 4, 8, QLatin1Char('0')); }

// The mode itself decides, not access(2): root may write anything, and a
// folder's write right would let anyone replace the file.
std::optional<Refusal> readOnlyRefusal(mode_t mode)
{
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0)
        return std::nullopt;
    return Refusal{tr("it is read-only (mode %1)").arg(octal(mode))};
}

// The regular file that a change replaces: the store itself, or the target of
// the link the store is. A read-only one is refused before its lock is taken,
// which another user may not be able to open.
std::variant<QString, Refusal> fileToReplace(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) {
        if (errno != ENOENT)
            return Refusal{lastError()};
        const std::filesystem::path folder = std::filesystem::path(native(path).toStdString()).parent_path();
        std::error_code error;
        if (!folder.empty())
            std::filesystem::create_directories(folder, error);
        if (error)
            return Refusal{tr("its folder cannot be made: %1").arg(QString::fromStdString(error.message()))};
        return path;
    }
    if (!S_ISLNK(st.st_mode)) {
        if (!S_ISREG(st.st_mode))
            return Refusal{tr("it is %1").arg(kindOf(st.st_mode))};
        if (auto refusal = readOnlyRefusal(st.st_mode))
            return *refusal;
        return path;
    }
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(native(path).constData(), nullptr), &std::free);
    if (!resolved && errno == ENOENT)
        return Refusal{tr("it links to %1, which does not exist").arg(QFileInfo(path).symLinkTarget())};
    if (!resolved || ::stat(resolved.get(), &st) != 0)
        return Refusal{lastError()};
    const QString target = QFile::decodeName(resolved.get());
    if (!S_ISREG(st.st_mode))
        return Refusal{tr("it links to %1, %2").arg(target, kindOf(st.st_mode))};
    if (auto refusal = readOnlyRefusal(st.st_mode))
        return *refusal;
    return target;
}

// The exclusive lock of the writers of this file, held while the descriptor lives.
std::variant<FileDescriptor, Refusal> lockWriters(const QString& file, const StoreSeams& seams)
{
    const QString lockPath = file + QStringLiteral(".flock");
    FileDescriptor fd(::open(native(lockPath).constData(),
                             O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (!fd.isOpen())
        return Refusal{tr("its lock file %1 cannot be opened: %2").arg(lockPath, lastError())};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Refusal{tr("its lock file %1 is not a regular file").arg(lockPath)};
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (errno != EWOULDBLOCK)
        return Refusal{tr("its lock file %1 cannot be locked: %2").arg(lockPath, lastError())};
    if (seams.lockIsHeldElsewhere)
        seams.lockIsHeldElsewhere();
    int locked;
    do
        locked = ::flock(fd.get(), LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return Refusal{tr("its lock file %1 cannot be locked: %2").arg(lockPath, lastError())};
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
            return Refusal{tr("it could not be kept as %1: %2").arg(copy, lastError())};
    }
}

// The temporary name of a new file beside the file: NAME.new- and mkostemp's
// six letters and digits.
constexpr char kNewFileInfix[] = ".new-";
constexpr qsizetype kTemporaryLetters = 6;

bool isTemporaryNameOf(const QString& name, const QString& fileName)
{
    const QString prefix = fileName + QLatin1String(kNewFileInfix);
    if (!name.startsWith(prefix) || name.size() != prefix.size() + kTemporaryLetters)
        return false;
    const QStringView letters = QStringView(name).sliced(prefix.size());
    return std::all_of(letters.begin(), letters.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

// Only a writer holding the lock makes a new file, so under the lock any
// left beside the file are of writers that died before their rename.
void removeStaleNewFiles(const QString& file)
{
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        if (isTemporaryNameOf(name, info.fileName()))
            ::unlink(native(folder.filePath(name)).constData());
}

std::optional<QString> replaceFile(const QString& file, const QByteArray& bytes, mode_t mode, const StoreSeams& seams)
{
    QByteArray name = native(file) + kNewFileInfix + QByteArray(kTemporaryLetters, 'X');
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (!fd.isOpen())
        return lastError();
    bool written = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 && fd.close();
    if (written && seams.beforeRename)
        seams.beforeRename();
    written = written && ::rename(name.constData(), native(file).constData()) == 0;
    if (!written) {
        const QString reason = lastError();
        ::unlink(name.constData());
        return reason;
    }
    // The rename itself reaches the disk with the folder.
    const FileDescriptor folder(::open(native(QFileInfo(file).absolutePath()).constData(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen())
        ::fsync(folder.get());
    return std::nullopt;
}

} // namespace

StoreReading readPreferencesFile(const QString& path)
{
    const auto opened = openForReading(path, 0);
    if (const auto* refusal = std::get_if<Refusal>(&opened))
        return {{}, tr("%1 is not read: %2").arg(path, refusal->reason)};
    const OpenedForReading& file = std::get<OpenedForReading>(opened);
    if (!file.exists)
        return {};
    const auto bytes = contentsOf(file.fd.get());
    if (const auto* refusal = std::get_if<Refusal>(&bytes))
        return {{}, tr("%1 is not read: %2").arg(path, refusal->reason)};
    return {IniText(std::get<QByteArray>(bytes)).values(), {}};
}

std::optional<QString> changePreferencesFile(const QString& path, const QString& key,
                                             const std::optional<QVariant>& value, const StoreSeams& seams)
{
    if (const auto fault = keyFault(key))
        return fault;
    const auto target = fileToReplace(path);
    if (const auto* refusal = std::get_if<Refusal>(&target))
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
    if (const auto refusal = current.exists ? readOnlyRefusal(current.mode) : std::nullopt)
        return cannotSave(path, refusal->reason); // made read-only while the lock was awaited
    removeStaleNewFiles(file);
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
        qWarning().noquote() << tr("labmatch: %1 could not be kept as preferences (%2); it was moved to %3")
                                    .arg(path, *damage, std::get<QString>(kept));
        text = IniText();
    }
    const QByteArray before = text.bytes();
    if (value)
        text.setValue(key, *value);
    else
        text.remove(key);
    if (text.bytes() == before && !(current.exists && damage))
        return std::nullopt; // nothing to change
    const mode_t mode = current.exists ? current.mode & 07777 : 0600;
    if (const auto reason = replaceFile(file, text.bytes(), mode, seams))
        return cannotSave(path, *reason);
    return std::nullopt;
}

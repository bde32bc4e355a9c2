#include "platform/OutputFile.h"

#include "platform/FileDescriptor.h"
#include "platform/FileKind.h"
#include "platform/NativePaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Refusal = OutputFile::Refusal;

struct OutputText {
    Q_DECLARE_TR_FUNCTIONS(OutputFile)
};

QString lastError() { return qt_error_string(errno); }

// A new file's name: the target's, the infix and mkostemp's six letters and digits.
constexpr char kNewFileInfix[] = ".new-";
constexpr qsizetype kNewFileLetters = 6;

// The mode as chmod(1) writes it, 0644.
QString octal(mode_t mode) { return QStringLiteral("%1").arg(uint(mode & 07777), 4, 8, QLatin1Char('0')); }

// The input document that is this very file, under whatever name.
std::optional<QString> inputThatIs(const struct stat& file, const QStringList& inputs)
{
    for (const QString& input : inputs) {
        struct stat st {};
        if (::stat(nativePath(input).constData(), &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino)
            return input;
    }
    return std::nullopt;
}

// Why the file that exists there, reached through a link to linkedTo when
// that is not empty, is not to be replaced. The mode itself says read-only,
// not access(2): root may write anything, and a folder's write right would
// let anyone replace the file.
std::optional<Refusal> refusalOf(const struct stat& st, const QStringList& inputs, const QString& linkedTo)
{
    if (!S_ISREG(st.st_mode))
        return Refusal{linkedTo.isEmpty()
                           ? OutputText::tr("it is %1").arg(fileKindName(st.st_mode))
                           : OutputText::tr("it links to %1, %2").arg(linkedTo, fileKindName(st.st_mode))};
    if (const auto input = inputThatIs(st, inputs))
        return Refusal{OutputText::tr("it is the input document %1").arg(*input)};
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return Refusal{OutputText::tr("it is read-only (mode %1)").arg(octal(st.st_mode))};
    return std::nullopt;
}

struct Target {
    QString file;
    std::optional<mode_t> mode; // none when the file is new
};

// The file at the end of a symbolic link (or a chain of them).
std::variant<Target, Refusal> linkedTarget(const QString& link, const QStringList& inputs)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(nativePath(link).constData(), nullptr), &std::free);
    const int resolveError = errno;
    struct stat st {};
    if (resolved) {
        if (::stat(resolved.get(), &st) != 0)
            return Refusal{lastError()};
        const QString file = pathFromNative(resolved.get());
        if (auto refusal = refusalOf(st, inputs, file))
            return *refusal;
        return Target{file, st.st_mode & 07777};
    }
    // The kernel's own links (/proc/self/fd/N, so /dev/stdout too) can lead
    // to a pipe, a socket or a deleted file: something with no path to write
    // beside.
    if (::stat(nativePath(link).constData(), &st) == 0)
        return refusalOf(st, inputs, {}).value_or(Refusal{OutputText::tr("it links to a file that has no path")});
    if (resolveError == ENOENT)
        return Refusal{OutputText::tr("it links to %1, which does not exist").arg(QFileInfo(link).symLinkTarget())};
    return Refusal{qt_error_string(resolveError)};
}

std::variant<Target, Refusal> targetOf(const QString& path, const QStringList& inputs)
{
    // lstat and stat only: opening a FIFO waits for a writer, opening a device
    // may do what the device does.
    struct stat st {};
    if (::lstat(nativePath(path).constData(), &st) != 0) {
        if (errno == ENOENT)
            return Target{path, std::nullopt};
        return Refusal{lastError()};
    }
    if (S_ISLNK(st.st_mode))
        return linkedTarget(path, inputs);
    if (auto refusal = refusalOf(st, inputs, {}))
        return *refusal;
    return Target{path, st.st_mode & 07777};
}

// The process's umask, read without changing it: umask(2) only sets it, and
// setting it back would race with other threads creating files.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    return 077; // not known: private rather than open to all
}

// The rename itself reaches the disk with the folder.
void syncFolderOf(const QString& file)
{
    // The folder as named, not made absolute: the working folder's name need not be UTF-8.
    const FileDescriptor folder(::open(nativePath(QFileInfo(file).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen())
        ::fsync(folder.get());
}

} // namespace

struct OutputFile::State {
    State(FileDescriptor fd, QByteArray temporary, QString target, QStringList inputs)
        : fd(std::move(fd)), temporary(std::move(temporary)), target(std::move(target)), inputs(std::move(inputs))
    {
    }
    void removeTemporary()
    {
        device.close();
        ::unlink(temporary.constData());
        temporary.clear();
    }

    FileDescriptor fd; // the new file's
    QByteArray temporary; // its name until it is renamed or removed; none for standard output
    QString target; // empty for standard output
    QStringList inputs;
    QFile device;
};

OutputFile::OutputFile(std::unique_ptr<State> state) : state_(std::move(state)) {}

OutputFile::~OutputFile()
{
    if (!state_->temporary.isEmpty())
        state_->removeTemporary();
}

std::variant<QString, OutputFile::Refusal> OutputFile::fileToReplace(const QString& path, const QStringList& inputs)
{
    auto target = targetOf(path, inputs);
    if (auto* refusal = std::get_if<Refusal>(&target))
        return std::move(*refusal);
    return std::get<Target>(std::move(target)).file;
}

std::variant<std::unique_ptr<OutputFile>, QString> OutputFile::open(const QString& path, const QStringList& inputs,
                                                                    mode_t newFileMode)
{
    const auto found = targetOf(path, inputs);
    if (const auto* refusal = std::get_if<Refusal>(&found))
        return refusal->reason;
    const Target& target = std::get<Target>(found);
    // NAME.new- and mkostemp's six letters, in the target's own folder so that
    // the rename stays on its file system.
    QByteArray temporary = nativePath(target.file) + kNewFileInfix + QByteArray(kNewFileLetters, 'X');
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.isOpen())
        return lastError();
    auto state = std::make_unique<State>(std::move(fd), std::move(temporary), target.file, inputs);
    const mode_t mode = target.mode ? *target.mode : newFileMode & ~currentUmask() & 07777;
    if (::fchmod(state->fd.get(), mode) != 0 ||
        !state->device.open(state->fd.get(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        const QString reason = lastError();
        state->removeTemporary();
        return reason;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(std::move(state)));
}

std::optional<QString> OutputFile::targetOfNewFileName(const QString& name)
{
    const qsizetype infix = name.size() - kNewFileLetters - qsizetype(sizeof kNewFileInfix - 1);
    if (infix < 1 || !QStringView(name).sliced(infix).startsWith(QLatin1String(kNewFileInfix)))
        return std::nullopt;
    const QStringView letters = QStringView(name).last(kNewFileLetters);
    const bool madeByMkostemp = std::all_of(letters.begin(), letters.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
    return madeByMkostemp ? std::optional<QString>(name.first(infix)) : std::nullopt;
}

std::unique_ptr<OutputFile> OutputFile::standardOutput()
{
    auto state = std::make_unique<State>(FileDescriptor(), QByteArray(), QString(), QStringList());
    state->device.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    return std::unique_ptr<OutputFile>(new OutputFile(std::move(state)));
}

QIODevice& OutputFile::device() { return state_->device; }

std::optional<QString> OutputFile::commit()
{
    State& state = *state_;
    // A write that failed on the way (a pipe whose reader went) leaves nothing to flush.
    if (!state.device.flush() || state.device.error() != QFileDevice::NoError) {
        const QString reason = state.device.errorString();
        if (!state.temporary.isEmpty())
            state.removeTemporary();
        return reason;
    }
    if (state.target.isEmpty())
        return std::nullopt; // standard output
    const auto failed = [&state](const QString& reason) {
        state.removeTemporary();
        return std::optional(reason);
    };
    state.device.close();
    if (::fsync(state.fd.get()) != 0 || !state.fd.close())
        return failed(lastError());
    // Whatever took the target's place while the file was written is kept.
    struct stat st {};
    if (::stat(nativePath(state.target).constData(), &st) == 0)
        if (const auto refusal = refusalOf(st, state.inputs, {}))
            return failed(refusal->reason);
    if (::rename(state.temporary.constData(), nativePath(state.target).constData()) != 0)
        return failed(lastError());
    state.temporary.clear();
    syncFolderOf(state.target);
    return std::nullopt;
}

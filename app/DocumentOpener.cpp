#include "app/DocumentOpener.h"

#include "app/CxfDocumentStream.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("CxfImport", text); }

constexpr std::size_t kPieceBytes = 64 * 1024;

CxfRefusal unreadable(const QString& why) { return {CxfRefusal::Reason::Unreadable, why, true, {}, {}}; }

CxfRefusal cannotBeRead(int error) { return unreadable(tr("cannot be read: %1").arg(qt_error_string(error))); }

CxfRefusal notOpened(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return unreadable(tr("no such file"));
    case ELOOP:
        return unreadable(tr("too many levels of symbolic links"));
    default:
        return cannotBeRead(error);
    }
}

// Why what the descriptor names is not read, or nothing for a regular file.
std::optional<CxfRefusal> notARegularFile(mode_t mode)
{
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return unreadable(tr("is a folder, not a CxF document"));
    if (S_ISFIFO(mode))
        return unreadable(tr("is a FIFO, not a CxF document"));
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return unreadable(tr("is a device, not a CxF document"));
    return unreadable(tr("is not a regular file, not a CxF document"));
}

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

// Every document is XML today: a reader of CGATS text will take those whose
// first bytes call for it, so nothing here refuses text that is not XML.
CxfReading readCXFDocumentAtPath(const QString& path, const CancelCheck& cancelled, const CxfReadingChoice& choice)
{
    // Opened before it is looked at: what the path names cannot change in between.
    // Non-blocking, so that a FIFO without a writer does not stop the open.
    const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        return notOpened(errno);
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        return cannotBeRead(errno);
    if (auto refusal = notARegularFile(status.st_mode))
        return *refusal;

    const auto piece = std::make_unique_for_overwrite<char[]>(kPieceBytes);
    CxfDocumentStream stream(CxfDocumentStream::kLargestOlderForm, choice);
    for (;;) {
        if (cancelled && cancelled())
            return CxfRefusal{CxfRefusal::Reason::Cancelled, {}, false, {}, {}};
        const ssize_t length = ::read(file.fd, piece.get(), kPieceBytes);
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0)
            return cannotBeRead(errno);
        if (length == 0 || !stream.append(piece.get(), std::size_t(length)))
            break;
    }
    return stream.finish();
}

#include "documents/DocumentOpener.h"

#include "documents/CgatsReading.h"
#include "documents/CxfDocumentStream.h"
#include "documents/DocumentText.h"
#include "platform/FileDescriptor.h"
#include "platform/NativePaths.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <variant>

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

CxfRefusal unreadable(const QString& why) { return {CxfRefusal::Reason::Unreadable, why, true, {}, {}}; }

CxfRefusal cannotBeRead(int error)
{
    return unreadable(DocumentText::tr("cannot be read: %1").arg(qt_error_string(error)));
}

CxfRefusal notOpened(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return unreadable(DocumentText::tr("no such file"));
    case ELOOP:
        return unreadable(DocumentText::tr("too many levels of symbolic links"));
    default:
        return cannotBeRead(error);
    }
}

bool isStream(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode); }

// Why what the descriptor names is not read, or nothing for a regular file
// (or a stream, where streams are read).
std::optional<CxfRefusal> notReadable(mode_t mode, StreamsRead streams)
{
    if (S_ISREG(mode) || (streams == StreamsRead::Yes && isStream(mode)))
        return std::nullopt;
    if (S_ISDIR(mode))
        return unreadable(DocumentText::tr("is a folder, not a CxF document"));
    if (S_ISFIFO(mode))
        return unreadable(DocumentText::tr("is a FIFO, not a CxF document"));
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return unreadable(DocumentText::tr("is a device, not a CxF document"));
    return unreadable(DocumentText::tr("is not a regular file, not a CxF document"));
}

constexpr std::size_t kSniffedBytes = 4 * 1024;

bool isXMLSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first bytes of an XML document in UTF-8 (or an 8-bit encoding) or in
// UTF-16 of either order: white space, then "<". A NUL byte in an 8-bit text
// marks a binary file.
bool looksLikeXML(std::string_view head)
{
    const auto startsWith = [&](std::string_view prefix) { return head.substr(0, prefix.size()) == prefix; };
    if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
        const std::size_t low = startsWith("\xFF\xFE") ? 0 : 1;
        for (std::size_t i = 2; i + 1 < head.size(); i += 2) {
            const char unit = head[i + low];
            if (head[i + 1 - low] != 0)
                return false;
            if (!isXMLSpace(unit))
                return unit == '<';
        }
        return false;
    }
    if (startsWith("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    // UTF-16 without a mark: "<" or white space with a NUL beside it.
    if (head.size() >= 2 && ((head[0] == 0) != (head[1] == 0)))
        return looksLikeXML(std::string(head[0] == 0 ? "\xFE\xFF" : "\xFF\xFE") + std::string(head));
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && head[first] == '<' && head.find('\0') == std::string_view::npos;
}

// The path opened before it is looked at, so that what it names cannot change
// in between; non-blocking, so that a FIFO without a writer does not stop the
// open. What is not read is refused; a stream is its kind.
struct Opened {
    FileDescriptor file;
    bool stream;
};

std::variant<Opened, CxfRefusal> openReadable(const QString& path, StreamsRead streams)
{
    FileDescriptor file{::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (!file.isOpen())
        return notOpened(errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return cannotBeRead(errno);
    if (auto refusal = notReadable(status.st_mode, streams))
        return *refusal;
    return Opened{std::move(file), isStream(status.st_mode)};
}

bool isCancelled(const CancelCheck& cancelled) { return cancelled && cancelled(); }

// Until the stream has bytes, or its writer has been and gone: a FIFO no
// writer has opened yet reads as empty, not as waiting. Asks whether to stop
// every tenth of a second; false when it was told to or the wait failed.
bool awaitBytes(int fd, const CancelCheck& cancelled, int& error)
{
    pollfd waited{fd, POLLIN, 0};
    for (;;) {
        if (isCancelled(cancelled))
            return false;
        const int ready = ::poll(&waited, 1, cancelled ? 100 : -1);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR) {
            error = errno;
            return false;
        }
    }
}

// The stream tells CGATS text from XML by its first bytes, so nothing here
// refuses text that is not XML. A stream is read as its bytes come, whether
// its descriptor blocks or not.
CxfReading readDocument(int fd, bool stream, const CancelCheck& cancelled, const CxfReadingChoice& choice)
{
    const auto piece = std::make_unique_for_overwrite<char[]>(kPieceBytes);
    CxfDocumentStream document(CxfDocumentStream::kLargestOlderForm, choice);
    const auto cancellation = [] { return CxfRefusal{CxfRefusal::Reason::Cancelled, {}, false, {}, {}}; };
    for (;;) {
        if (isCancelled(cancelled))
            return cancellation();
        int error = 0;
        if (stream && !awaitBytes(fd, cancelled, error))
            return error != 0 ? cannotBeRead(error) : cancellation();
        const ssize_t length = ::read(fd, piece.get(), kPieceBytes);
        if (length < 0 && (errno == EINTR || (stream && errno == EAGAIN)))
            continue;
        if (length < 0)
            return cannotBeRead(errno);
        if (length == 0 || !document.append(piece.get(), std::size_t(length)))
            break;
    }
    return document.finish();
}

} // namespace

CxfReading readCXFDocumentAtPath(const QString& path, const CancelCheck& cancelled, const CxfReadingChoice& choice,
                                 StreamsRead streams)
{
    auto opened = openReadable(path, streams);
    if (auto* refusal = std::get_if<CxfRefusal>(&opened))
        return std::move(*refusal);
    const Opened& readable = std::get<Opened>(opened);
    return readDocument(readable.file.get(), readable.stream, cancelled, choice);
}

CxfReading readCXFDocumentFromStandardInput(const CxfReadingChoice& choice)
{
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0)
        return cannotBeRead(errno);
    if (auto refusal = notReadable(status.st_mode, StreamsRead::Yes))
        return *refusal;
    return readDocument(STDIN_FILENO, isStream(status.st_mode), {}, choice);
}

std::optional<CxfRefusal> refusalBySniffing(const QString& path)
{
    auto opened = openReadable(path, StreamsRead::No);
    if (auto* refusal = std::get_if<CxfRefusal>(&opened))
        return std::move(*refusal);
    const FileDescriptor& file = std::get<Opened>(opened).file;
    char head[kSniffedBytes];
    std::size_t length = 0;
    while (length < sizeof head) {
        const ssize_t got = ::read(file.get(), head + length, sizeof head - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return cannotBeRead(errno);
        if (got == 0)
            break;
        length += std::size_t(got);
    }
    if (!beginsAsDocument(std::string_view(head, length)))
        return unreadable(length == 0 ? DocumentText::tr("is empty") : DocumentText::tr("is not an XML document"));
    return std::nullopt;
}

bool beginsAsDocument(std::string_view bytes)
{
    const std::string_view start = bytes.substr(0, kSniffedBytes);
    return looksLikeXML(start) || startsWithCgatsIdentifier(start, true).value_or(false);
}

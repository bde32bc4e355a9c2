#include "platform/FileDigest.h"

#include "platform/FileDescriptor.h"
#include "platform/NativePaths.h"

#include <QCryptographicHash>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

std::variant<QString, QString> sha256OfFile(const QString& path)
{
    const FileDescriptor file(::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen())
        return std::variant<QString, QString>(std::in_place_index<1>,
                                              QStringLiteral("%1: %2").arg(displayedPath(path), qt_error_string(errno)));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::variant<QString, QString>(std::in_place_index<1>, QStringLiteral("%1: %2").arg(
                                                                              displayedPath(path), qt_error_string(errno)));
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buffer, got));
    }
    return std::variant<QString, QString>(std::in_place_index<0>, QString::fromLatin1(hash.result().toHex()));
}

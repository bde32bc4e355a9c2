#include "platform/NativePaths.h"

#include <QDir>

#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace {

constexpr char16_t kFirstEscape = 0xDC80; // stands for the byte 0x80
constexpr char16_t kLastEscape = 0xDCFF;

// The length of the UTF-8 sequence the bytes begin with; 0 for none: a stray
// or cut-short sequence, an overlong form, a surrogate or beyond U+10FFFF.
qsizetype sequenceLength(QByteArrayView bytes)
{
    const uchar lead = uchar(bytes[0]);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    uchar low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (bytes.size() < length || uchar(bytes[1]) < low || uchar(bytes[1]) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if ((uchar(bytes[i]) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool isEscape(QChar c) { return c.unicode() >= kFirstEscape && c.unicode() <= kLastEscape; }

// Calls text(run) for each run of ordinary characters and byte(b) for each
// escaped byte, in order. A surrogate pair is an ordinary character.
template <typename Text, typename Byte>
void forEachPart(const QString& path, Text text, Byte byte)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i].isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!isEscape(path[i]))
            continue;
        if (i > start)
            text(QStringView(path).sliced(start, i - start));
        byte(uchar(path[i].unicode() - kFirstEscape + 0x80));
        start = i + 1;
    }
    if (start < path.size())
        text(QStringView(path).sliced(start));
}

template <typename Escaped>
QString withEscapesAs(const QString& path, Escaped escaped)
{
    if (!hasUndecodableBytes(path))
        return path;
    QString shown;
    forEachPart(path, [&](QStringView run) { shown += run; }, [&](uchar b) { shown += escaped(b); });
    return shown;
}

} // namespace

QString pathFromNative(QByteArrayView bytes)
{
    QString path;
    qsizetype run = 0; // where the current run of UTF-8 began
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (const qsizetype length = sequenceLength(bytes.sliced(i))) {
            i += length;
            continue;
        }
        path += QString::fromUtf8(bytes.sliced(run, i - run));
        path += QChar(char16_t(kFirstEscape + uchar(bytes[i]) - 0x80));
        run = ++i;
    }
    if (run == 0)
        return QString::fromUtf8(bytes);
    return path + QString::fromUtf8(bytes.sliced(run));
}

QByteArray nativePath(const QString& path)
{
    QByteArray bytes;
    forEachPart(path, [&](QStringView run) { bytes += run.toUtf8(); }, [&](uchar b) { bytes += char(b); });
    return bytes;
}

QStringList argumentsFromNative(int argc, const char* const* argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << pathFromNative(argv[i]);
    return arguments;
}

QString absolutePath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    if (!folder)
        return path;
    return QDir::cleanPath(pathFromNative(folder.get()) + QLatin1Char('/') + path);
}

bool hasUndecodableBytes(const QString& path)
{
    bool found = false;
    forEachPart(path, [](QStringView) {}, [&](uchar) { found = true; });
    return found;
}

QString displayedPath(const QString& path)
{
    return withEscapesAs(path, [](uchar b) { return QStringLiteral("\\x%1").arg(uint(b), 2, 16, QLatin1Char('0')); });
}

QString pathWithReplacements(const QString& path)
{
    return withEscapesAs(path, [](uchar) { return QString(QChar::ReplacementCharacter); });
}

#include "comparison/JsonStream.h"

#include <QByteArray>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Text is handed on in pieces of about this many bytes.
constexpr size_t kHeldBytes = 1 << 16;

void appendIndent(std::string& text, qsizetype depth) { text.append(size_t(4 * depth), ' '); }

char hexDigit(unsigned digit) { return char(digit < 10 ? '0' + digit : 'a' + digit - 10); }

void appendEscape(std::string& text, char16_t unit)
{
    const char escaped[] = {'\\', 'u', hexDigit(unit >> 12 & 0xf), hexDigit(unit >> 8 & 0xf), hexDigit(unit >> 4 & 0xf),
                            hexDigit(unit & 0xf)};
    text.append(escaped, sizeof escaped);
}

void appendUtf8(std::string& text, char32_t point)
{
    if (point < 0x800) {
        text += char(0xc0 | point >> 6);
    } else if (point < 0x10000) {
        text += char(0xe0 | point >> 12);
        text += char(0x80 | (point >> 6 & 0x3f));
    } else {
        text += char(0xf0 | point >> 18);
        text += char(0x80 | (point >> 12 & 0x3f));
        text += char(0x80 | (point >> 6 & 0x3f));
    }
    text += char(0x80 | (point & 0x3f));
}

// In UTF-8, quotes, backslashes and control characters escaped, and a
// surrogate without its other half, which UTF-8 cannot hold.
void appendString(std::string& text, QStringView string)
{
    text += '"';
    const char16_t* at = string.utf16();
    const char16_t* const end = at + string.size();
    while (at != end) {
        const char16_t unit = *at++;
        if (unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\') {
            text += char(unit);
            continue;
        }
        switch (unit) {
        case u'"':
            text += "\\\"";
            continue;
        case u'\\':
            text += "\\\\";
            continue;
        case u'\b':
            text += "\\b";
            continue;
        case u'\f':
            text += "\\f";
            continue;
        case u'\n':
            text += "\\n";
            continue;
        case u'\r':
            text += "\\r";
            continue;
        case u'\t':
            text += "\\t";
            continue;
        }
        if (unit < 0x20)
            appendEscape(text, unit);
        else if (!QChar::isSurrogate(unit))
            appendUtf8(text, unit);
        else if (QChar::isHighSurrogate(unit) && at != end && QChar::isLowSurrogate(*at))
            appendUtf8(text, QChar::surrogateToUcs4(unit, *at++));
        else
            appendEscape(text, unit);
    }
    text += '"';
}

void appendInteger(std::string& text, qint64 number)
{
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// A number in the shortest form that reads back as itself, as
// QByteArray::number(value, 'g', QLocale::FloatingPointShortest) writes it.
// Written here when the decimal form is sure to be the shorter (a point within
// the digits, or at most two zeros after it), else left to Qt.
void appendShortest(std::string& text, double number)
{
    char scientific[32];
    const char* const end = std::to_chars(scientific, scientific + sizeof scientific, number,
                                          std::chars_format::scientific).ptr;
    const char* const e = std::find(static_cast<const char*>(scientific), end, 'e');
    int exponent = 0;
    for (const char* at = e + 2; at != end; ++at)
        exponent = exponent * 10 + (*at - '0');
    if (e[1] == '-')
        exponent = -exponent;
    const bool negative = scientific[0] == '-';
    char digits[24];
    char* last = digits;
    for (const char* at = scientific + (negative ? 1 : 0); at != e; ++at)
        if (*at != '.')
            *last++ = *at;
    const qsizetype length = last - digits;
    const qsizetype point = exponent + 1; // the digits before the decimal point
    if (point < -2 || point > length) {
        text += QByteArray::number(number, 'g', QLocale::FloatingPointShortest).toStdString();
        return;
    }
    if (negative)
        text += '-';
    if (point <= 0) {
        text += "0.";
        text.append(size_t(-point), '0');
        text.append(digits, size_t(length));
        return;
    }
    text.append(digits, size_t(point));
    if (point < length) {
        text += '.';
        text.append(digits + point, size_t(length - point));
    }
}

} // namespace

JsonStream::JsonStream(QTextStream& out) : _out(out) { _held.reserve(kHeldBytes + 4096); }

JsonStream::~JsonStream() { handOn(); }

void JsonStream::handOn()
{
    _out << QString::fromUtf8(_held.data(), qsizetype(_held.size()));
    _held.clear();
}

void JsonStream::flushWhenFull()
{
    if (_held.size() >= kHeldBytes)
        handOn();
}

void JsonStream::beginValue()
{
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_filled.isEmpty())
        return;
    if (_filled.back())
        _held += ",\n";
    _filled.back() = true;
    appendIndent(_held, _filled.size());
}

void JsonStream::key(QLatin1StringView name)
{
    beginValue();
    _held += '"';
    _held.append(name.data(), size_t(name.size()));
    _held += "\": ";
    _afterKey = true;
}

void JsonStream::beginObject()
{
    beginValue();
    _held += "{\n";
    _filled.append(false);
}

void JsonStream::beginArray()
{
    beginValue();
    _held += "[\n";
    _filled.append(false);
}

void JsonStream::endContainer(char bracket)
{
    if (_filled.takeLast())
        _held += '\n';
    appendIndent(_held, _filled.size());
    _held += bracket;
    if (_filled.isEmpty())
        _held += '\n';
    flushWhenFull();
}

void JsonStream::endObject() { endContainer('}'); }

void JsonStream::endArray() { endContainer(']'); }

void JsonStream::value(double number)
{
    constexpr double kWholeLimit = 9007199254740992.0; // 2^53
    if (std::trunc(number) == number && std::fabs(number) <= kWholeLimit) {
        value(static_cast<qint64>(number));
        return;
    }
    beginValue();
    if (std::isfinite(number))
        appendShortest(_held, number);
    else
        _held += "null";
}

void JsonStream::value(qint64 number)
{
    beginValue();
    appendInteger(_held, number);
}

void JsonStream::value(bool truth)
{
    beginValue();
    _held += truth ? "true" : "false";
}

void JsonStream::value(QStringView text)
{
    beginValue();
    appendString(_held, text);
}

void JsonStream::null()
{
    beginValue();
    _held += "null";
}

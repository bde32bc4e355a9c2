#include "platform/IniText.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringList>

namespace {

struct IniMessages {
    Q_DECLARE_TR_FUNCTIONS(IniText)
};

bool isHexDigit(char16_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A key or section name as QSettings writes it: '/' as '\', anything beyond
// letters, digits, '_', '-' and '.' as %XX or %UXXXX.
QByteArray escapedKey(const QString& key)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    QByteArray result;
    for (const QChar c : key) {
        const char16_t ch = c.unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += hexDigits[ch >> 4];
            result += hexDigits[ch & 0xF];
        } else {
            result += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                result += hexDigits[(ch >> shift) & 0xF];
        }
    }
    return result;
}

QString unescapedKey(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == '\\') {
            result += '/';
            ++i;
            continue;
        }
        const qsizetype digitsAt = i + 1 + (i + 1 < text.size() && text[i + 1] == 'U' ? 1 : 0);
        const qsizetype digits = digitsAt == i + 2 ? 4 : 2;
        bool ok = false;
        const ushort code = c == '%' && digitsAt + digits <= text.size()
                                ? QStringView(text).sliced(digitsAt, digits).toUShort(&ok, 16)
                                : 0;
        if (ok) {
            result += QChar(code);
            i = digitsAt + digits;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

QString sectionOfHeader(QByteArrayView trimmed)
{
    const QByteArray name = trimmed.sliced(1, trimmed.lastIndexOf(']') - 1).trimmed().toByteArray();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(name.mid(1));
    return unescapedKey(name);
}

QByteArray headerOf(const QString& section)
{
    if (section.isEmpty())
        return "[General]";
    return '[' + (section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0 ? '%' + section.toUtf8()
                                                                                        : escapedKey(section)) +
           ']';
}

// A value as QSettings writes it: C escapes for control characters, the
// string quoted when it holds ; , = or starts or ends with a space.
QByteArray escapedString(const QString& text)
{
    QByteArray result;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar c : text) {
        const char16_t ch = c.unicode();
        needsQuotes = needsQuotes || ch == ';' || ch == ',' || ch == '=';
        if (escapeNextIfDigit && isHexDigit(ch)) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0': result += "\\0"; escapeNextIfDigit = true; break;
        case '\a': result += "\\a"; break;
        case '\b': result += "\\b"; break;
        case '\f': result += "\\f"; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        case '\v': result += "\\v"; break;
        case '"':
        case '\\': result += '\\'; result += char(ch); break;
        default:
            if (ch <= 0x1F) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                result += QString(c).toUtf8();
            }
        }
    }
    if (needsQuotes || (!result.isEmpty() && (result.front() == ' ' || result.back() == ' ')))
        result = '"' + result + '"';
    return result;
}

QByteArray escapedValue(const QVariant& value)
{
    QString text = value.toString();
    if (text.contains(QChar::Null))
        text = QStringLiteral("@String(") + text + ')';
    else if (text.startsWith('@'))
        text.prepend('@');
    return escapedString(text);
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return 99;
}

std::optional<char> namedEscape(char e)
{
    switch (e) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\': return e;
    default: return std::nullopt;
    }
}

// A value's text, or a list where unquoted commas part it, as QSettings reads
// it: C escapes, quotes, an unquoted ';' starting a comment, spaces around an
// unquoted part dropped.
QVariant unescapedStrings(QByteArrayView bytes)
{
    QStringList parts;
    QByteArray current; // UTF-8 of the current part
    bool inQuotes = false, quoted = false, isList = false;
    qsizetype keepUpTo = 0; // an escaped space is kept
    const auto finishPart = [&] {
        while (!quoted && current.size() > keepUpTo && (current.back() == ' ' || current.back() == '\t'))
            current.chop(1);
        parts << QString::fromUtf8(current);
        current.clear();
        keepUpTo = 0;
        quoted = false;
    };
    const auto skipSpaces = [&](qsizetype i) {
        while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t'))
            ++i;
        return i;
    };
    qsizetype i = skipSpaces(0);
    while (i < bytes.size()) {
        const char ch = bytes[i];
        if (ch == '\\') {
            if (++i >= bytes.size())
                break;
            const char e = bytes[i++];
            if (const auto named = namedEscape(e)) {
                current += *named;
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                uint code = e == 'x' ? 0 : uint(e - '0');
                for (; i < bytes.size() && digitValue(bytes[i]) < base; ++i)
                    code = code * base + uint(digitValue(bytes[i]));
                current += QString(QChar(char16_t(code))).toUtf8();
            }
            keepUpTo = current.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                i = skipSpaces(i);
        } else if (!inQuotes && ch == ',') {
            finishPart();
            isList = true;
            i = skipSpaces(i + 1);
        } else if (!inQuotes && ch == ';') {
            break;
        } else {
            current += ch;
            ++i;
        }
    }
    finishPart();
    if (isList)
        return parts;
    return parts.first();
}

QVariant variantOf(const QVariant& strings)
{
    if (strings.typeId() != QMetaType::QString)
        return strings;
    const QString s = strings.toString();
    if (!s.startsWith('@'))
        return s;
    if (s.startsWith(QLatin1String("@@")))
        return s.mid(1);
    if (!s.endsWith(')'))
        return s;
    if (s == QLatin1String("@Invalid()"))
        return {};
    if (s.startsWith(QLatin1String("@String(")))
        return s.sliced(8).chopped(1);
    if (s.startsWith(QLatin1String("@ByteArray(")))
        return s.sliced(11).chopped(1).toLatin1();
    if (s.startsWith(QLatin1String("@Variant("))) {
        QByteArray data = s.sliced(9).chopped(1).toLatin1();
        QDataStream stream(&data, QIODevice::ReadOnly);
        stream.setVersion(QDataStream::Qt_4_0);
        QVariant result;
        stream >> result;
        return result;
    }
    return s;
}

// A key's section and its name within it: "a/b/c" is b/c of [a].
std::pair<QString, QString> sectionAndName(const QString& key)
{
    const qsizetype slash = key.indexOf('/');
    if (slash < 0)
        return {QString(), key};
    return {key.left(slash), key.mid(slash + 1)};
}

QString fullKey(const QString& section, const QString& key) { return section.isEmpty() ? key : section + '/' + key; }

} // namespace

IniText::IniText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = utf8(bytes);
    if (utf8.hasError())
        damage_ = IniMessages::tr("it is not UTF-8 text");

    QString section;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        endsWithNewline_ = end >= 0;
        if (end < 0)
            end = bytes.size();
        Line line{.text = bytes.sliced(start, end - start).toByteArray()};
        start = end + 1;

        const QByteArray trimmed = line.text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#')) {
            // kept as it is
        } else if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            line.isHeader = true;
            section = line.section = sectionOfHeader(trimmed);
        } else if (const qsizetype equals = trimmed.indexOf('='); equals > 0 && !trimmed.left(equals).trimmed().isEmpty()) {
            line.isSetting = true;
            line.section = section;
            line.key = unescapedKey(trimmed.left(equals).trimmed());
        } else if (!damage_) {
            damage_ = IniMessages::tr("line %1 is none of a setting, a comment or a section").arg(lines_.size() + 1);
        }
        lines_.push_back(std::move(line));
    }
}

QVariantMap IniText::values() const
{
    QVariantMap values;
    for (const Line& line : lines_) {
        if (!line.isSetting)
            continue;
        const QByteArray trimmed = line.text.trimmed();
        values.insert(fullKey(line.section, line.key), variantOf(unescapedStrings(trimmed.sliced(trimmed.indexOf('=') + 1))));
    }
    return values;
}

std::optional<size_t> IniText::placeForNewSetting(const QString& section) const
{
    std::optional<size_t> place;
    bool inSection = section.isEmpty(); // the lines before any header belong to [General]
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.isHeader) {
            inSection = line.section == section;
            if (inSection)
                place = i;
        } else if (line.isSetting && inSection) {
            place = i;
        }
    }
    return place;
}

void IniText::setValue(const QString& key, const QVariant& value)
{
    const auto [section, name] = sectionAndName(key);
    Line setting{.text = escapedKey(name) + '=' + escapedValue(value), .isSetting = true, .section = section, .key = name};
    bool replaced = false;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (!it->isSetting || fullKey(it->section, it->key) != key) {
            ++it;
        } else if (!replaced) {
            *it++ = setting;
            replaced = true;
        } else {
            it = lines_.erase(it); // a later duplicate would hide the new value
        }
    }
    if (replaced)
        return;
    if (const auto place = placeForNewSetting(section)) {
        lines_.insert(lines_.begin() + qsizetype(*place) + 1, std::move(setting));
        return;
    }
    Line header{.text = headerOf(section), .isHeader = true, .section = section};
    const auto firstHeader = std::find_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.isHeader; });
    if (section.isEmpty() && firstHeader != lines_.end()) {
        // [General] first, as QSettings writes it
        lines_.insert(firstHeader, {std::move(header), std::move(setting), Line{}});
        return;
    }
    if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty())
        lines_.push_back(Line{});
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(setting));
    endsWithNewline_ = true;
}

void IniText::remove(const QString& key)
{
    std::erase_if(lines_, [&](const Line& l) { return l.isSetting && fullKey(l.section, l.key) == key; });
}

QByteArray IniText::bytes() const
{
    QByteArray result;
    for (size_t i = 0; i < lines_.size(); ++i) {
        result += lines_[i].text;
        if (i + 1 < lines_.size() || endsWithNewline_)
            result += '\n';
    }
    return result;
}

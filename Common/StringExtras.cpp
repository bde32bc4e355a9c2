#include "Common/StringExtras.h"

#include <QTextBoundaryFinder>
#include <QVariantMap>

#include <algorithm>

namespace {

bool isLineTerminator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

// The end of the terminator that starts at position; a carriage return and a
// line feed after it are one terminator.
qsizetype terminatorEnd(QStringView text, qsizetype position)
{
    if (text[position] == u'\r' && position + 1 < text.size() && text[position + 1] == u'\n')
        return position + 2;
    return position + 1;
}

bool isSkippedLine(const QString& line) { return line.isEmpty() || line.startsWith(u'#'); }

QStringList fields(const QString& line, const QString& separator)
{
    // An empty separator occurs nowhere, so the line is one field.
    return separator.isEmpty() ? QStringList{line} : line.split(separator, Qt::KeepEmptyParts);
}

QVariantMap record(const QStringList& keys, const QStringList& values)
{
    QVariantMap record;
    const qsizetype count = std::min(keys.size(), values.size());
    for (qsizetype i = 0; i < count; ++i)
        if (!keys[i].isEmpty() && !values[i].isEmpty())
            record.insert(keys[i], values[i]);
    return record;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The code point at position, a surrogate pair taken whole.
char32_t codePointAt(QStringView text, qsizetype position)
{
    const QChar c = text[position];
    if (c.isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[position + 1]);
    return c.unicode();
}

qsizetype codePointLength(char32_t codePoint) { return QChar::requiresSurrogates(codePoint) ? 2 : 1; }

bool inSet(char32_t codePoint, const KPExtras::CharacterPredicate& set, KPExtras::SearchOptions options)
{
    if (set(codePoint))
        return true;
    return options.testFlag(KPExtras::SearchOption::CaseInsensitive)
        && (set(QChar::toLower(codePoint)) || set(QChar::toUpper(codePoint)) || set(QChar::toCaseFolded(codePoint)));
}

// Without the literal option a character (a grapheme cluster) matches as a
// whole, by its first code point or by its composed form when that is one
// code point.
bool sequenceMatches(QStringView sequence, const KPExtras::CharacterPredicate& set, KPExtras::SearchOptions options)
{
    const char32_t base = codePointAt(sequence, 0);
    if (inSet(base, set, options))
        return true;
    // A lone character composes to something else only by a canonical singleton.
    if (sequence.size() == codePointLength(base) && QChar::decompositionTag(base) != QChar::Canonical)
        return false;
    const QString composed = sequence.toString().normalized(QString::NormalizationForm_C);
    const char32_t first = codePointAt(composed, 0);
    return codePointLength(first) == composed.size() && inSet(first, set, options);
}

// The code points of the part that are not in the set.
void appendKept(QString& kept, QStringView part, const KPExtras::CharacterPredicate& set, KPExtras::SearchOptions options)
{
    for (qsizetype position = 0; position < part.size();) {
        const char32_t codePoint = codePointAt(part, position);
        const qsizetype length = codePointLength(codePoint);
        if (!inSet(codePoint, set, options))
            kept.append(part.sliced(position, length));
        position += length;
    }
}

} // namespace

namespace KPExtras {

QStringList componentsSeparatedByLineBreaks(const QString& receiver)
{
    QStringList lines;
    if (receiver.isEmpty())
        return lines;
    // Line after line while the last one's contents end before the text does:
    // a terminator at the end is followed by one more, empty, line.
    qsizetype position = 0;
    qsizetype contentsEnd = 0;
    do {
        contentsEnd = position;
        while (contentsEnd < receiver.size() && !isLineTerminator(receiver[contentsEnd]))
            ++contentsEnd;
        lines.append(receiver.sliced(position, contentsEnd - position));
        position = contentsEnd < receiver.size() ? terminatorEnd(receiver, contentsEnd) : contentsEnd;
    } while (contentsEnd < receiver.size());
    return lines;
}

std::optional<QString> componentSeparator(const QString& receiver)
{
    for (const QString& line : componentsSeparatedByLineBreaks(receiver))
        if (!isSkippedLine(line))
            return line.contains(u'\t') ? QStringLiteral("\t") : QStringLiteral(",");
    return std::nullopt;
}

QVariantList componentsSeparatedByBreaksAndString(const QString& receiver, const QString& separator)
{
    QVariantList records;
    QStringList keys;
    for (const QString& line : componentsSeparatedByLineBreaks(receiver)) {
        if (isSkippedLine(line))
            continue;
        if (records.isEmpty()) {
            keys = fields(line, separator);
            records.append(QVariantMap{{QStringLiteral("keys"), keys}});
            continue;
        }
        QVariantMap data = record(keys, fields(line, separator));
        if (!data.isEmpty())
            records.append(std::move(data));
    }
    return records;
}

QVariantList componentsSeparatedByTabsAndBreaks(const QString& receiver)
{
    return componentsSeparatedByBreaksAndString(receiver, QStringLiteral("\t"));
}

QVariantList componentsSeparatedByCommasAndBreaks(const QString& receiver)
{
    return componentsSeparatedByBreaksAndString(receiver, QStringLiteral(","));
}

QString hexStringFromString(const QString& string)
{
    QByteArray bytes = string.toUtf8();
    bytes.truncate(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    return QString::fromLatin1(bytes.toHex().toUpper());
}

std::optional<QString> stringFromHexString(const QString& string)
{
    if (string.size() % 2 != 0)
        return std::nullopt;
    QString text;
    text.reserve(string.size() / 2);
    for (qsizetype i = 0; i < string.size(); i += 2) {
        if (!isHexDigit(string[i]) || !isHexDigit(string[i + 1]))
            return std::nullopt; // a character that is not ASCII is not a hexadecimal digit either
        text.append(QChar(char16_t(string.sliced(i, 2).toUShort(nullptr, 16))));
    }
    return text;
}

std::vector<qsizetype> characterBoundaries(const QString& text)
{
    std::vector<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype boundary = 0; boundary >= 0; boundary = finder.toNextBoundary())
        boundaries.push_back(boundary);
    return boundaries;
}

QString stringByRemovingCharactersInSet(const QString& receiver, const CharacterPredicate& set, SearchOptions options)
{
    QString kept;
    kept.reserve(receiver.size());
    if (options.testFlag(SearchOption::Literal)) {
        appendKept(kept, receiver, set, options);
        return kept;
    }
    const std::vector<qsizetype> boundaries = characterBoundaries(receiver);
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const QStringView character = QStringView(receiver).sliced(boundaries[i], boundaries[i + 1] - boundaries[i]);
        if (!sequenceMatches(character, set, options))
            appendKept(kept, character, set, options);
    }
    return kept;
}

QString stringByRemovingCharactersInSet(const QString& receiver, const QSet<char32_t>& set, SearchOptions options)
{
    return stringByRemovingCharactersInSet(
        receiver, [&set](char32_t codePoint) { return set.contains(codePoint); }, options);
}

} // namespace KPExtras

// KPExtras on strings: lines, the field separator a table uses, keyed records,
// hexadecimal text and removing characters. Null answers are std::nullopt.
#pragma once

#include <QFlags>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace KPExtras {

inline const QString& string(const QString& receiver) { return receiver; }

// The lines between the terminators line feed, carriage return, the pair of
// both, next line (U+0085), line separator (U+2028) and paragraph separator
// (U+2029). A terminator at the end opens a last, empty line.
QStringList componentsSeparatedByLineBreaks(const QString& receiver);

// "\t" when the first line that is neither empty nor a "#" comment holds a
// tab, "," when it does not, nothing without such a line.
std::optional<QString> componentSeparator(const QString& receiver);

// A header {"keys": the header line's fields} followed by one map per data
// line from key to field, holding the pairs where neither is empty. Empty and
// "#" lines are skipped; a data line without any pair adds nothing.
QVariantList componentsSeparatedByBreaksAndString(const QString& receiver, const QString& separator);
QVariantList componentsSeparatedByTabsAndBreaks(const QString& receiver);
QVariantList componentsSeparatedByCommasAndBreaks(const QString& receiver);

// The UTF-8 bytes before the first zero byte as upper-case hexadecimal pairs.
QString hexStringFromString(const QString& string);
// Each pair of hexadecimal digits as the character of that code (U+0000 to
// U+00FF). Nothing for a text that is not ASCII, has an odd length, or holds
// a pair that is not two hexadecimal digits.
std::optional<QString> stringFromHexString(const QString& string);

enum class SearchOption {
    CaseInsensitive = 0x1, // a character matches when its lower- or upper-case form is in the set
    Literal = 0x2,         // without it, a character as the user sees it (a grapheme cluster) goes as one
    Backwards = 0x4,       // ignored by the removal, which always walks forwards
};
Q_DECLARE_FLAGS(SearchOptions, SearchOption)

// A character set is a predicate over code points, or the set of them.
using CharacterPredicate = std::function<bool(char32_t)>;

// Where the characters as the user sees them (grapheme clusters) of the text
// start, and its end; what removal and truncation take as one character.
std::vector<qsizetype> characterBoundaries(const QString& text);

// The receiver without the characters of the set.
QString stringByRemovingCharactersInSet(const QString& receiver, const CharacterPredicate& set, SearchOptions options);
QString stringByRemovingCharactersInSet(const QString& receiver, const QSet<char32_t>& set, SearchOptions options);

inline QString stringWithUnichar(char16_t character) { return QString(QChar(character)); }

} // namespace KPExtras

Q_DECLARE_OPERATORS_FOR_FLAGS(KPExtras::SearchOptions)

#include "Common/StringExtras.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using namespace KPExtras;

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(StringExtras, SplitsAtEveryKindOfLineTerminator)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\u0085b\u2028c\u2029d", {"a", "b", "c", "d"}},
        {"a\r\n", {"a", ""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\r", {"a", "", ""}}, // a line feed then a carriage return are two terminators
        {"\n", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(componentsSeparatedByLineBreaks(text(c.text)), c.lines) << c.text;
}

TEST(StringExtras, TheFirstLineThatIsNotACommentDecidesTheSeparator)
{
    const struct {
        const char* text;
        std::optional<QString> separator;
    } cases[] = {
        {"# comment\n\nname\tvalue\nx,1", "\t"},
        {"# comment\r\n\r\nname\tvalue\r\nx,1", "\t"},
        {"name,value\nx\t1", ","},
        {"name value", ","},
        {"# only\n#comments\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(componentSeparator(text(c.text)), c.separator) << c.text;
}

TEST(StringExtras, KeyedRecordsMapTheHeaderFieldsToEachLinesFields)
{
    using Map = QVariantMap;
    const auto header = [](QStringList keys) { return QVariant(Map{{"keys", keys}}); };
    const struct {
        const char* text;
        QVariantList records;
    } cases[] = {
        {"name,value\nx,1", {header({"name", "value"}), Map{{"name", "x"}, {"value", "1"}}}},
        {"name,value\n,1", {header({"name", "value"}), Map{{"value", "1"}}}},
        {"name,value\nx,1,extra", {header({"name", "value"}), Map{{"name", "x"}, {"value", "1"}}}},
        {"name,value\n,,", {header({"name", "value"})}},
        {"name,,value\nx,y,1", {header({"name", "", "value"}), Map{{"name", "x"}, {"value", "1"}}}},
        {"k,k\n1,2", {header({"k", "k"}), Map{{"k", "2"}}}}, // the later equal key wins
        {"# about\n\nname,value\n# skipped\nx,1\n", {header({"name", "value"}), Map{{"name", "x"}, {"value", "1"}}}},
        {"# nothing but comments", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(componentsSeparatedByCommasAndBreaks(text(c.text)), c.records) << c.text;
    EXPECT_EQ(componentsSeparatedByTabsAndBreaks(QStringLiteral("name\tvalue\r\nx\t1")),
              (QVariantList{header({"name", "value"}), Map{{"name", "x"}, {"value", "1"}}}));
    EXPECT_EQ(componentsSeparatedByBreaksAndString(QStringLiteral("a::b\n1::2"), QStringLiteral("::")),
              (QVariantList{header({"a", "b"}), Map{{"a", "1"}, {"b", "2"}}}));
}

TEST(StringExtras, HexadecimalTextBothWays)
{
    const struct {
        const char* text;
        const char* hex;
    } toHex[] = {
        {"abc", "616263"},
        {"", ""},
        {"\xC3\xA9", "C3A9"},  // é as its UTF-8 bytes
        {"\n\x7F", "0A7F"},
    };
    for (const auto& c : toHex)
        EXPECT_EQ(hexStringFromString(text(c.text)), QString::fromLatin1(c.hex)) << c.hex;
    EXPECT_EQ(hexStringFromString(QStringLiteral("ab") + QChar(0) + QStringLiteral("c")), QStringLiteral("6162"))
        << "stops at the first zero byte";

    const struct {
        const char* hex;
        std::optional<QString> text;
    } fromHex[] = {
        {"616263", QStringLiteral("abc")},
        {"", QString()},
        {"4a4B", QStringLiteral("JK")},
        {"E9", QStringLiteral("\u00E9")}, // each pair is one character of that code
        {"61626", std::nullopt},
        {"6G", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"\xC3\xA9" "1", std::nullopt}, // not ASCII
    };
    for (const auto& c : fromHex)
        EXPECT_EQ(stringFromHexString(text(c.hex)), c.text) << c.hex;
    EXPECT_EQ(stringFromHexString(QStringLiteral("")), QString(""));
}

TEST(StringExtras, RemovesTheCharactersOfASet)
{
    const auto digits = [](char32_t c) { return QChar::isDigit(c); };
    const CharacterPredicate letterU = [](char32_t c) { return c == U'u'; };
    const CharacterPredicate uWithDiaeresis = [](char32_t c) { return c == U'\u00FC'; };
    const struct {
        const char* text;
        CharacterPredicate set;
        SearchOptions options;
        const char* kept;
    } cases[] = {
        {"a1b22c333", digits, {}, "abc"},
        {"", digits, {}, ""},
        {"123", digits, {}, ""},
        {"abc", digits, {}, "abc"},
        {"a1b", digits, SearchOption::Backwards, "ab"},
        {"Uu", letterU, {}, "U"},
        {"Uu", letterU, SearchOption::CaseInsensitive, ""},
        // A precomposed character in the set takes its decomposed form too...
        {"stru\xCC\x88" "del", uWithDiaeresis, {}, "strdel"},
        // ...but not when the search is literal.
        {"stru\xCC\x88" "del", uWithDiaeresis, SearchOption::Literal, "stru\xCC\x88" "del"},
        // A base character goes with its marks, unless literal.
        {"stru\xCC\x88" "del", letterU, {}, "strdel"},
        {"stru\xCC\x88" "del", letterU, SearchOption::Literal, "str\xCC\x88" "del"},
        // Marks in the set go on their own.
        {"stru\xCC\x88" "del", [](char32_t c) { return QChar::isMark(c); }, {}, "strudel"},
        // The angstrom sign is canonically the letter A with ring above.
        {"1\xE2\x84\xAB", [](char32_t c) { return c == U'\u00C5'; }, {}, "1"},
        // A character beyond the BMP is one character, not two halves.
        {"a\xF0\x9F\x98\x80" "b", [](char32_t c) { return c == U'\U0001F600'; }, {}, "ab"},
        // One character is one grapheme cluster, as truncation counts them:
        // conjoining jamo make one syllable, two regional indicators one flag,
        // joined emoji one picture, and a carriage return with a line feed
        // one break.
        {"\xE1\x84\x80\xE1\x85\xA1!", [](char32_t c) { return c == U'\uAC00'; }, {}, "!"},
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7x", [](char32_t c) { return c == U'\U0001F1EB'; }, {}, "x"},
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7x", [](char32_t c) { return c == U'\U0001F1EB'; }, SearchOption::Literal,
         "\xF0\x9F\x87\xB7x"},
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7.",
         [](char32_t c) { return c == U'\U0001F468'; }, {}, "."},
        {"a\r\nb", [](char32_t c) { return c == U'\r'; }, {}, "ab"},
        {"a\r\nb", [](char32_t c) { return c == U'\r'; }, SearchOption::Literal, "a\nb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringByRemovingCharactersInSet(text(c.text), c.set, c.options), text(c.kept)) << c.text;
    EXPECT_EQ(stringByRemovingCharactersInSet(QStringLiteral("a-b_c"), QSet<char32_t>{U'-', U'_'}, {}),
              QStringLiteral("abc"));
}

TEST(StringExtras, OneUnitStrings)
{
    EXPECT_EQ(stringWithUnichar(u'x'), QStringLiteral("x"));
    EXPECT_EQ(stringWithUnichar(u'\u2026'), QStringLiteral("\u2026"));
    EXPECT_EQ(stringWithUnichar(0).size(), 1);
}

} // namespace

#include "Common/Levenshtein.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace Levenshtein;

namespace {

TEST(Levenshtein, WordDistances)
{
    const struct {
        const char* receiver;
        const char* word;
        float distance;
    } cases[] = {
        {"kitten", "sitting", 3},
        {"sitting", "kitten", 3},
        {"Kitten", "kitten", 0},
        {"  kitten\n", "KITTEN", 0},
        {"word", "", 0},
        {"", "word", 0},
        {" \t\n", "word", 0},
        {"a", "b", 1},
        {"abc", "abcdef", 3},
        {"flaw", "lawn", 2},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", 1}, // UTF-16 units: one differs
        {"\xF0\x9F\x98\x80", "a", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compareWithWord(QString::fromUtf8(c.receiver), QString::fromUtf8(c.word)), c.distance)
            << c.receiver << " / " << c.word;
}

TEST(Levenshtein, TextDistancesAreMeansOfTheNearestWords)
{
    const struct {
        const char* receiver;
        const char* other;
        float distance;
    } cases[] = {
        {"hello world", "world hello", 0},
        {"hello", "help", 2},
        {"hello\nworld", "world hello", 0},
        {"Hello World", "hello world", 0},
        {"kitten fitting", "sitting", 2},    // (3 + 1) / 2
        {"a  b", "a b", 0},                  // the empty word between two spaces matches
        {"abc", "x  y", 0},                  // so does an empty word of the other text
        {"", "anything", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compareWithString(QString::fromUtf8(c.receiver), QString::fromUtf8(c.other)), c.distance)
            << c.receiver << " / " << c.other;
}

TEST(Levenshtein, SmallestOfThree)
{
    EXPECT_EQ(smallestOf(3, 1, 2), 1);
    EXPECT_EQ(smallestOf(-5, 0, 5), -5);
    EXPECT_EQ(smallestOf(7, 7, 7), 7);
    EXPECT_EQ(smallestOf(INT64_MAX, INT64_MIN, 0), INT64_MIN);
}

// The whole (n + 1) x (m + 1) table, as the distance is defined.
std::int64_t fullTableDistance(const QString& a, const QString& b,
                               Transpositions transpositions = Transpositions::AsTwoEdits)
{
    std::vector<std::vector<std::int64_t>> table(a.size() + 1, std::vector<std::int64_t>(b.size() + 1));
    for (qsizetype i = 0; i <= a.size(); ++i)
        table[i][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        table[0][j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i)
        for (qsizetype j = 1; j <= b.size(); ++j) {
            table[i][j] = std::min({table[i - 1][j] + 1, table[i][j - 1] + 1,
                                    table[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (transpositions == Transpositions::AsOneEdit && i > 1 && j > 1 && a[i - 1] == b[j - 2] &&
                a[i - 2] == b[j - 1])
                table[i][j] = std::min(table[i][j], table[i - 2][j - 2] + 1);
        }
    return table[a.size()][b.size()];
}

QString randomWord(std::mt19937& random, qsizetype length, char16_t letters)
{
    std::uniform_int_distribution<int> letter(0, letters - 1);
    QString word(length, Qt::Uninitialized);
    for (QChar& c : word)
        c = QChar(char16_t(u'a' + letter(random)));
    return word;
}

TEST(Levenshtein, KeepingOneRowGivesTheFullTablesDistance)
{
    std::mt19937 random(2026);
    const struct {
        qsizetype length;
        qsizetype otherLength;
        char16_t letters;
    } cases[] = {{2000, 2000, 4}, {2000, 1500, 26}, {700, 2000, 2}, {1, 2000, 3}};
    for (const auto& c : cases) {
        const QString a = randomWord(random, c.length, c.letters);
        const QString b = randomWord(random, c.otherLength, c.letters);
        const float expected = float(fullTableDistance(a, b));
        EXPECT_EQ(compareWithWord(a, b), expected) << c.length << " x " << c.otherLength;
        EXPECT_EQ(compareWithWord(b, a), expected) << c.otherLength << " x " << c.length;
    }
}

TEST(Levenshtein, SwapsOfNeighboursAsOneEdit)
{
    const struct {
        const char* a;
        const char* b;
        std::int64_t plain;
        std::int64_t withSwaps;
    } cases[] = {
        {"ab", "ba", 2, 1},
        {"lsit", "list", 2, 1},
        {"compaer", "compare", 2, 1},
        {"abcd", "badc", 3, 2},      // two swaps apart
        {"ca", "abc", 3, 3},         // no unit is edited twice: not 2, as by swap then insertion
        {"aab", "aba", 2, 1},
        {"kitten", "sitting", 3, 3}, // nothing to swap
        {"Ab", "ba", 2, 2},          // as they are: no case folding
        {" list", "list", 1, 1},     // nor trimming
        {"", "abc", 3, 3},
        {"", "", 0, 0},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 0, 0},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(editDistance(a, b), c.plain) << c.a << " / " << c.b;
        EXPECT_EQ(editDistance(a, b, Transpositions::AsOneEdit), c.withSwaps) << c.a << " / " << c.b;
        EXPECT_EQ(editDistance(b, a, Transpositions::AsOneEdit), c.withSwaps) << c.b << " / " << c.a;
    }
}

TEST(Levenshtein, KeepingTwoRowsGivesTheFullTablesSwapDistance)
{
    std::mt19937 random(2027);
    for (const auto& [length, otherLength] : {std::pair<qsizetype, qsizetype>{300, 300}, {300, 170}, {1, 40}}) {
        const QString a = randomWord(random, length, 3);
        const QString b = randomWord(random, otherLength, 3);
        EXPECT_EQ(editDistance(a, b, Transpositions::AsOneEdit), fullTableDistance(a, b, Transpositions::AsOneEdit))
            << length << " x " << otherLength;
    }
}

} // namespace

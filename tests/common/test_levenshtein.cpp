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
std::int64_t fullTableDistance(const QString& a, const QString& b)
{
    std::vector<std::vector<std::int64_t>> table(a.size() + 1, std::vector<std::int64_t>(b.size() + 1));
    for (qsizetype i = 0; i <= a.size(); ++i)
        table[i][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        table[0][j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i)
        for (qsizetype j = 1; j <= b.size(); ++j)
            table[i][j] = std::min({table[i - 1][j] + 1, table[i][j - 1] + 1,
                                    table[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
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

} // namespace

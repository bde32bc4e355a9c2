#include "Common/Levenshtein.h"

#include <QStringList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr float kNoMatch = 100000000;

// The distance table walked row by row along the longer word, keeping only
// the row above, over the shorter one: the entry above is overwritten in
// place, the diagonal one held aside. A swap of neighbours also needs the row
// before that, copied only when swaps count as one edit.
template <bool kSwaps>
std::int64_t distanceOf(QStringView longer, QStringView shorter)
{
    std::vector<std::int64_t> row(shorter.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    std::vector<std::int64_t> twoAbove, copyOfAbove;
    for (qsizetype i = 0; i < longer.size(); ++i) {
        if constexpr (kSwaps) {
            twoAbove.swap(copyOfAbove);
            copyOfAbove = row;
        }
        std::int64_t diagonal = row[0];
        row[0] = i + 1;
        const QChar unit = longer[i];
        for (qsizetype j = 0; j < shorter.size(); ++j) {
            const std::int64_t above = row[j + 1];
            row[j + 1] = Levenshtein::smallestOf(above + 1, row[j] + 1, diagonal + (unit == shorter[j] ? 0 : 1));
            if constexpr (kSwaps)
                if (i > 0 && j > 0 && unit == shorter[j - 1] && longer[i - 1] == shorter[j])
                    row[j + 1] = std::min(row[j + 1], twoAbove[j - 1] + 1);
            diagonal = above;
        }
    }
    return row.back();
}

QStringList words(QString text)
{
    return text.replace(u'\n', u' ').split(u' ', Qt::KeepEmptyParts);
}

} // namespace

namespace Levenshtein {

std::int64_t editDistance(QStringView a, QStringView b, Transpositions transpositions)
{
    const QStringView longer = a.size() >= b.size() ? a : b;
    const QStringView shorter = a.size() >= b.size() ? b : a;
    return transpositions == Transpositions::AsOneEdit ? distanceOf<true>(longer, shorter)
                                                       : distanceOf<false>(longer, shorter);
}

float compareWithWord(const QString& receiver, const QString& word)
{
    const QString first = receiver.trimmed().toLower();
    const QString second = word.trimmed().toLower();
    if (first.isEmpty() || second.isEmpty())
        return 0;
    return float(editDistance(first, second));
}

float compareWithString(const QString& receiver, const QString& other)
{
    const QStringList receiverWords = words(receiver);
    const QStringList otherWords = words(other);
    float sum = 0;
    for (const QString& receiverWord : receiverWords) {
        float best = kNoMatch;
        for (const QString& otherWord : otherWords)
            best = std::min(best, compareWithWord(receiverWord, otherWord));
        sum += best;
    }
    return sum / float(receiverWords.size());
}

std::int64_t smallestOf(std::int64_t a, std::int64_t b, std::int64_t c) { return std::min({a, b, c}); }

} // namespace Levenshtein

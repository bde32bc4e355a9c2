#include "Common/Levenshtein.h"

#include <QStringList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr float kNoMatch = 100000000;

// The distance table walked row by row along the longer word, keeping only
// the row above, over the shorter one: the entry above is overwritten in
// place, the diagonal one held aside.
std::int64_t editDistance(QStringView longer, QStringView shorter)
{
    std::vector<std::int64_t> row(shorter.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (qsizetype i = 0; i < longer.size(); ++i) {
        std::int64_t diagonal = row[0];
        row[0] = i + 1;
        const QChar unit = longer[i];
        for (qsizetype j = 0; j < shorter.size(); ++j) {
            const std::int64_t above = row[j + 1];
            row[j + 1] = Levenshtein::smallestOf(above + 1, row[j] + 1, diagonal + (unit == shorter[j] ? 0 : 1));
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

float compareWithWord(const QString& receiver, const QString& word)
{
    const QString first = receiver.trimmed().toLower();
    const QString second = word.trimmed().toLower();
    if (first.isEmpty() || second.isEmpty())
        return 0;
    return float(first.size() >= second.size() ? editDistance(first, second) : editDistance(second, first));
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

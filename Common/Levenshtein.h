// Levenshtein on strings: how far apart two words, or two texts, are.
#pragma once

#include <QString>

#include <cstdint>

namespace Levenshtein {

// Whether swapping two neighbouring units is an edit of its own.
enum class Transpositions {
    AsTwoEdits, // plain Levenshtein: two substitutions
    AsOneEdit,  // optimal string alignment: the swap costs 1, and no unit is edited again
};

// The edit distance between the two texts over their UTF-16 units, as they
// are: insertions, deletions and substitutions cost 1.
std::int64_t editDistance(QStringView a, QStringView b, Transpositions transpositions = Transpositions::AsTwoEdits);

// The edit distance between the two words over their UTF-16 units, each
// trimmed of white space and lowercased: insertions, deletions and
// substitutions cost 1. 0 when either word is then empty.
float compareWithWord(const QString& receiver, const QString& word);

// The mean over the receiver's words of the distance to the nearest word of
// the other text; words are what single spaces and line feeds separate,
// adjacent ones giving empty words, which match anything.
float compareWithString(const QString& receiver, const QString& other);

std::int64_t smallestOf(std::int64_t a, std::int64_t b, std::int64_t c);

} // namespace Levenshtein

// Every patch of a sample compared with a reference: with the reference patch
// of the same name whenever names pair, with the reference patch at the same
// place, or with one reference colour, the chosen patch or the average. What
// pairs with nothing is told, never compared with something else.
#pragma once

#include "comparison/ColorComparison.h"
#include "documents/CxfImport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// How sample patches find what they are compared with.
enum class Pairing : uint8_t {
    Name,      // the reference patch of the same name
    Order,     // the reference patch at the same place
    Reference, // the one reference colour: the chosen patch or the average
};

// As --pairing, the tables and the standards' database name it: "name", "order", "reference".
QString textOfPairing(Pairing pairing);
std::optional<Pairing> pairingFromText(const QString& text);

struct BatchRow {
    QString name; // the sample patch's
    ColorComparison result;
    bool within;
    ColorTuple reference; // the colour the sample patch is compared with
    ColorTuple sample;
    std::optional<qsizetype> referencePatch; // the one it pairs with; none against the one reference colour
    // False for a sample patch that pairs with nothing: it has no difference
    // and is neither a pass nor a fail.
    bool matched = true;
};

struct BatchSummary {
    qsizetype count = 0; // the rows compared
    qsizetype passed = 0;
    qsizetype unmatched = 0;
    qsizetype missing = 0;
    double meanDeltaE = 0;
    double percentile95DeltaE = 0; // nearest rank
    double largestDeltaE = 0;
};

// The order of differences: by value, a NaN above every number.
inline bool rankedBefore(double a, double b) { return b != b ? a == a : a < b; }

// The nearest-rank percentile (0 < percent <= 100) of the values: the smallest
// value that at least that share of them does not exceed; 0 for none. A NaN
// ranks above every number.
double nearestRankPercentile(QList<double> values, double percent);

struct BatchComparison {
    std::optional<CxfColor> referenceColor;    // the one reference colour, when that is the pairing
    QList<BatchRow> rows;                      // in the sample's order, one per sample patch
    float tolerance;
    Pairing pairing = Pairing::Reference;
    std::optional<qsizetype> referencePatch{}; // the chosen one the rows are compared with; none for the average
    QList<qsizetype> missing{};                // reference patches no sample patch pairs with, in their order
    QStringList missingNames{};                // their names
    QStringList duplicateNames{};              // reference names of several patches, of which the first serves

    // Every row compared is within the tolerance, and something was compared
    // (unless the sample holds nothing); strict: nothing is unmatched or missing either.
    bool passes(bool strict = false) const;
    // Pairing by name was asked for, and no sample patch's name is a reference patch's.
    bool noNamePairs() const;
    BatchSummary summary() const;
};

// A chosen reference patch (0-based) implies the one reference colour. Without
// a pairing asked for, patches pair by name whenever a name pairs, and each is
// compared with the reference colour when none does.
BatchComparison compareEachPatch(const CxfDocument& reference, std::optional<qsizetype> referencePatch,
                                 const CxfDocument& sample, float tolerance, const DifferenceFormula& formula = {},
                                 std::optional<Pairing> pairing = std::nullopt);

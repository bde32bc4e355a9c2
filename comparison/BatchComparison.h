// Every patch of a sample compared with a reference: with the reference patch
// of the same name when the two documents pair up by name, otherwise with one
// reference colour, the chosen patch or the average.
#pragma once

#include "comparison/ColorComparison.h"
#include "documents/CxfImport.h"

#include <QList>
#include <QString>

#include <optional>

struct BatchRow {
    QString name; // the sample patch's
    ColorComparison result;
    bool within;
    ColorTuple reference; // the colour the sample patch is compared with
    ColorTuple sample;
    std::optional<qsizetype> referencePatch; // the one of the same name; none against the one reference colour
};

struct BatchSummary {
    qsizetype count = 0;
    qsizetype passed = 0;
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
    std::optional<CxfColor> referenceColor; // none: patch by patch, matched by name
    QList<BatchRow> rows;                   // in the sample's order
    float tolerance;

    bool allWithin() const;
    BatchSummary summary() const;
};

// For each sample patch, the reference patch of its name: only when both hold
// several patches, the reference's names are unique and every sample patch has
// a name the reference holds. None otherwise.
std::optional<QList<qsizetype>> patchesOfTheSameName(const CxfDocument& reference, const CxfDocument& sample);

// A chosen reference patch (0-based) always serves as the one reference colour.
BatchComparison compareEachPatch(const CxfDocument& reference, std::optional<qsizetype> referencePatch,
                                 const CxfDocument& sample, float tolerance, const DifferenceFormula& formula = {});

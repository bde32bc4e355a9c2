// Every patch of a sample compared with a reference: with the reference patch
// of the same name when the two documents pair up by name, otherwise with one
// reference colour, the chosen patch or the average.
#pragma once

#include "app/ColorComparison.h"
#include "app/CxfImport.h"

#include <QList>
#include <QString>

#include <optional>

struct BatchRow {
    QString name; // the sample patch's
    ColorComparison result;
    bool within;
};

struct BatchSummary {
    qsizetype count = 0;
    qsizetype passed = 0;
    double meanDeltaE = 0;
    double largestDeltaE = 0;
};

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

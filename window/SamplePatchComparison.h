// Every sample patch against the reference, as the window's table shows it:
// the rows under the primary, each again under the secondary illuminants, and
// the white indices of both documents' patches. Made once per comparison.
#pragma once

#include "comparison/BatchComparison.h"
#include "comparison/DifferenceFormula.h"
#include "comparison/SeveralIlluminants.h"
#include "comparison/WhiteIndices.h"
#include "color/Reflectance.h"

#include <QList>

#include <optional>

// Every patch of a sample of several compared with the reference, as the
// patch table shows them.
struct SamplePatchComparison {
    BatchComparison batch;
    DifferenceFormula formula;
    IlluminantObserver white; // the colours are judged under
    SecondaryChoice secondary{}; // no secondaries: the primary alone judges
    SecondaryJudgement judged{}; // made once with the rows, not as they are painted
    QList<WhiteIndex> indices{};
    // Each index of each patch of the reference and of the sample (rows[patch][index]).
    QList<QList<std::optional<double>>> referenceIndices{}, sampleIndices{};

    // Whether the row passes under the primary and every secondary.
    bool rowPasses(qsizetype row) const { return passesUnderAll(batch, judged, row); }
    // The batch's summary with a pass counted only under all.
    BatchSummary summary() const;
};

// A batch judged under further illuminants besides the one it was compared
// under: every row compared again from the patches' reflectance spectra under
// each secondary illuminant, with the CIE special metamerism index for the
// change from the primary (CIE 15:2004, multiplicative correction). A patch
// passes only when it passes under every illuminant its spectra reach, and
// under the index's tolerance where one is given. Without spectra a row's
// secondaries are not available; the primary alone judges it.
#pragma once

#include "comparison/BatchComparison.h"
#include "comparison/ColorComparison.h"
#include "comparison/DifferenceFormula.h"
#include "documents/Document.h"

#include <QList>

#include <optional>

struct SecondaryFigures {
    std::optional<ColorComparison> result; // none: a spectrum is missing
    bool within = false;
    std::optional<double> metamerismIndex; // none with the result, or where no ratio exists
};

struct SecondaryJudgement {
    std::optional<float> indexTolerance; // none: the index is told, not judged
    // rows[i][j]: the batch's row i under the j-th secondary illuminant; none
    // at all without secondaries.
    QList<QList<SecondaryFigures>> rows;

    // Row i passes under every secondary its spectra reach, its index within
    // the tolerance where one is given; an unmatched row is judged by none.
    bool rowPasses(qsizetype row) const;
    // Every row passes under every secondary.
    bool everyRowPasses() const;
    // One secondary's figures pass: within, or not available, and the index
    // within its tolerance where both are there.
    bool passes(const SecondaryFigures& figures) const;
};

// The batch's row passes under the primary and under every secondary: paired,
// within the tolerance, and passing each secondary.
bool passesUnderAll(const BatchComparison& batch, const SecondaryJudgement& judged, qsizetype row);
// How many of the batch's rows pass under every illuminant.
qsizetype passedUnderAll(const BatchComparison& batch, const SecondaryJudgement& judged);

struct SecondaryChoice {
    IlluminantObserver primary;             // what the batch was compared under
    QList<IlluminantObserver> secondaries;
    DifferenceFormula formula;              // the batch's
    float tolerance = 0;                    // the batch's
    DifferenceFormula indexFormula = CIE1976Formula{}; // ΔE*ab, as the CIE defines the index
    std::optional<float> indexTolerance{};
};

SecondaryJudgement judgeUnderSecondaries(const BatchComparison& batch, const CxfDocument& reference,
                                         const CxfDocument& sample, const SecondaryChoice& choice);

// Two colours, each a document's chosen patch or the mean of its spectra, as
// one row.
SecondaryJudgement judgeColorsUnderSecondaries(const CxfDocument& reference, std::optional<qsizetype> referencePatch,
                                               const CxfDocument& sample, std::optional<qsizetype> samplePatch,
                                               const SecondaryChoice& choice);

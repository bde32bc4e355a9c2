#include "comparison/SeveralIlluminants.h"

#include <algorithm>

#include "color/CIELabLuv.h"
#include "color/Metamerism.h"
#include "color/Reflectance.h"
#include "comparison/SpectrumSums.h"
#include "comparison/Tolerance.h"
#include "documents/CxfImport.h"

#include <cmath>

namespace {

ColorTuple labUnder(IlluminantObserver light, const ColorTuple& XYZ)
{
    return Lab_from_XYZ_with_white(XYZ, XYZ_of_perfect_diffuser(light));
}

// What a row is compared with, as a spectrum: its reference patch's, or the
// one reference colour's (the chosen patch, or the mean of every spectrum).
std::optional<MeasuredSpectrum> referenceSpectrumOf(const BatchRow& row, const BatchComparison& batch,
                                                    const CxfDocument& reference)
{
    return spectrumOfDocument(reference, row.referencePatch ? row.referencePatch : batch.referencePatch);
}

} // namespace

bool SecondaryJudgement::rowPasses(qsizetype row) const
{
    if (row >= rows.size())
        return true;
    return std::all_of(rows[row].begin(), rows[row].end(), [this](const SecondaryFigures& f) { return passes(f); });
}

bool passesUnderAll(const BatchComparison& batch, const SecondaryJudgement& judged, qsizetype row)
{
    const BatchRow& compared = batch.rows[row];
    return compared.matched && compared.within && judged.rowPasses(row);
}

qsizetype passedUnderAll(const BatchComparison& batch, const SecondaryJudgement& judged)
{
    qsizetype passed = 0;
    for (qsizetype row = 0; row < batch.rows.size(); ++row)
        passed += passesUnderAll(batch, judged, row) ? 1 : 0;
    return passed;
}

bool SecondaryJudgement::everyRowPasses() const
{
    for (qsizetype row = 0; row < rows.size(); ++row)
        if (!rowPasses(row))
            return false;
    return true;
}

bool SecondaryJudgement::passes(const SecondaryFigures& figures) const
{
    if (figures.result && !figures.within)
        return false;
    return !indexTolerance || !figures.metamerismIndex ||
           withinTolerance(static_cast<float>(*figures.metamerismIndex), *indexTolerance);
}

namespace {

// A reference's and a sample's spectra under each secondary: compared, and the
// index from the primary where both have every component there.
QList<SecondaryFigures> figuresOf(const std::optional<MeasuredSpectrum>& referenceSpectrum,
                                  const std::optional<MeasuredSpectrum>& sampleSpectrum, const SecondaryChoice& choice,
                                  SpectrumSums& referenceSums, SpectrumSums& sampleSums)
{
    QList<SecondaryFigures> figures(choice.secondaries.size());
    const auto referencePrimary = referenceSums.XYZ(choice.primary, referenceSpectrum);
    const auto samplePrimary = sampleSums.XYZ(choice.primary, sampleSpectrum);
    for (qsizetype j = 0; j < choice.secondaries.size(); ++j) {
        const IlluminantObserver light = choice.secondaries[j];
        const auto referenceTest = referenceSums.XYZ(light, referenceSpectrum);
        const auto sampleTest = sampleSums.XYZ(light, sampleSpectrum);
        if (!referenceTest || !sampleTest)
            continue;
        SecondaryFigures& under = figures[j];
        const ColorTuple referenceLab = labUnder(light, *referenceTest);
        under.result = compareLabColors(referenceLab, labUnder(light, *sampleTest), choice.formula);
        under.within = withinTolerance(static_cast<float>(under.result->delta_E), choice.tolerance);
        if (!referencePrimary || !samplePrimary)
            continue;
        const ColorTuple corrected = metamerism_corrected_sample_XYZ(*sampleTest, *referencePrimary, *samplePrimary);
        if (std::isfinite(corrected.c1) && std::isfinite(corrected.c2) && std::isfinite(corrected.c3))
            under.metamerismIndex = compareLabColors(referenceLab, labUnder(light, corrected), choice.indexFormula).delta_E;
    }
    return figures;
}

} // namespace

SecondaryJudgement judgeUnderSecondaries(const BatchComparison& batch, const CxfDocument& reference,
                                         const CxfDocument& sample, const SecondaryChoice& choice)
{
    SecondaryJudgement judgement{choice.indexTolerance, {}};
    if (choice.secondaries.isEmpty())
        return judgement;
    judgement.rows.reserve(batch.rows.size());
    SpectrumSums referenceSums, sampleSums;
    for (qsizetype i = 0; i < batch.rows.size(); ++i) {
        const BatchRow& row = batch.rows[i];
        if (!row.matched) {
            judgement.rows.append(QList<SecondaryFigures>(choice.secondaries.size()));
            continue;
        }
        judgement.rows.append(figuresOf(referenceSpectrumOf(row, batch, reference),
                                        sample.spectra.at(sample.patches[i].spectrum), choice, referenceSums,
                                        sampleSums));
    }
    return judgement;
}

SecondaryJudgement judgeColorsUnderSecondaries(const CxfDocument& reference, std::optional<qsizetype> referencePatch,
                                               const CxfDocument& sample, std::optional<qsizetype> samplePatch,
                                               const SecondaryChoice& choice)
{
    if (choice.secondaries.isEmpty())
        return {choice.indexTolerance, {}};
    SpectrumSums referenceSums, sampleSums;
    return {choice.indexTolerance,
            {figuresOf(spectrumOfDocument(reference, referencePatch), spectrumOfDocument(sample, samplePatch), choice,
                       referenceSums, sampleSums)}};
}

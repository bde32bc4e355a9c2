#include "comparison/ComparisonReport.h"

#include "comparison/ComparisonTexts.h"
#include "documents/FormReading.h"

#include <algorithm>
#include <cmath>

namespace {

ReportDocument reportDocumentOf(const ReportSource& source)
{
    const CxfColor color = colorOfDocument(source.document, source.patch);
    return {source.path, color.label, color.lab, source.document.origin};
}

// Each secondary's counts, means and largest over the rows a judgement holds.
QList<SecondarySummary> summariesOf(const SecondaryChoice& choice, const SecondaryJudgement& judged,
                                    const QList<BatchRow>& rows)
{
    QList<SecondarySummary> summaries;
    for (qsizetype j = 0; j < choice.secondaries.size(); ++j) {
        SecondarySummary summary{choice.secondaries[j]};
        double sum = 0, indexSum = 0;
        qsizetype indices = 0;
        for (qsizetype i = 0; i < judged.rows.size(); ++i) {
            if (!rows.isEmpty() && !rows[i].matched)
                continue;
            const SecondaryFigures& figures = judged.rows[i][j];
            if (!figures.result) {
                ++summary.notAvailable;
                continue;
            }
            ++(figures.within ? summary.passed : summary.failed);
            sum += figures.result->delta_E;
            summary.largestDeltaE = std::max(summary.largestDeltaE, figures.result->delta_E);
            if (figures.metamerismIndex) {
                indexSum += *figures.metamerismIndex;
                ++indices;
                summary.largestIndex = std::max(summary.largestIndex.value_or(0), *figures.metamerismIndex);
            }
        }
        if (const qsizetype compared = summary.passed + summary.failed; compared > 0)
            summary.meanDeltaE = sum / double(compared);
        if (indices > 0)
            summary.meanIndex = indexSum / double(indices);
        summaries << summary;
    }
    return summaries;
}

} // namespace

ComparisonReport makeComparisonReport(const ReportSource& reference, const ReportSource& sample,
                                      const DifferenceFormula& formula, IlluminantObserver white, float tolerance,
                                      const QDateTime& made, std::optional<Pairing> pairing,
                                      const SecondaryChoice& secondary, const QList<WhiteIndex>& indices)
{
    ComparisonReport report;
    report.reference = reportDocumentOf(reference);
    report.sample = reportDocumentOf(sample);
    report.formula = formula;
    report.white = white;
    report.tolerance = tolerance;
    report.made = made;
    report.result = compareLabColors(report.reference.lab, report.sample.lab, formula);
    report.within = withinTolerance(static_cast<float>(report.result.delta_E), tolerance);
    if (sample.document.patches.size() > 1 && !sample.patch) {
        const BatchComparison batch =
            compareEachPatch(reference.document, reference.patch, sample.document, tolerance, formula, pairing);
        const SecondaryJudgement judged = secondary.secondaries.isEmpty()
                                              ? SecondaryJudgement{}
                                              : judgeUnderSecondaries(batch, reference.document, sample.document, secondary);
        setBatchOfReport(report, batch, reference.document, secondary, judged);
        report.whiteIndices = indices;
        if (!indices.isEmpty()) {
            const auto ofReference = whiteIndicesOfPatches(reference.document, indices, white);
            report.sampleWhite = whiteIndicesOfPatches(sample.document, indices, white);
            const QList<std::optional<double>> none(indices.size());
            for (const BatchRow& row : batch.rows)
                report.referenceWhite << (row.matched && row.referencePatch ? ofReference[*row.referencePatch] : none);
        }
    } else {
        const SecondaryJudgement judged =
            secondary.secondaries.isEmpty()
                ? SecondaryJudgement{}
                : judgeColorsUnderSecondaries(reference.document, reference.patch, sample.document, sample.patch,
                                              secondary);
        setSecondariesOfSingle(report, secondary, judged);
    }
    return report;
}

void setBatchOfReport(ComparisonReport& report, const BatchComparison& batch, const CxfDocument& reference,
                      const SecondaryChoice& secondary, const SecondaryJudgement& judged)
{
    report.rows = batch.rows;
    report.summary = batch.summary();
    report.pairing = verdictLine(batch, report.summary);
    report.passes = batch.passes() && judged.everyRowPasses();
    for (const qsizetype missing : batch.missing) {
        if (missing < 0 || missing >= reference.patches.size())
            continue;
        const CxfPatch& patch = reference.patches[missing];
        report.missing << MissingPatch{patch.name.isEmpty() ? objectName(patch.name, missing) : patch.name, patch.lab};
    }
    report.warning = batch.noNamePairs() ? noNamePairsText() : duplicateNamesText(batch.duplicateNames);
    report.secondaries = summariesOf(secondary, judged, batch.rows);
    for (qsizetype i = 0; i < judged.rows.size() && i < batch.rows.size(); ++i) {
        QList<std::optional<double>> rowIndices;
        for (const SecondaryFigures& figures : judged.rows[i])
            rowIndices << figures.metamerismIndex;
        report.rowIndices << rowIndices;
        report.rowPassesAll << passesUnderAll(batch, judged, i);
    }
    report.indexTolerance = secondary.indexTolerance;
    report.indexFormula = secondary.indexFormula;
}

void setSecondariesOfSingle(ComparisonReport& report, const SecondaryChoice& secondary, const SecondaryJudgement& judged)
{
    report.secondaries = summariesOf(secondary, judged, {});
    report.within = report.within && judged.everyRowPasses();
    report.indexTolerance = secondary.indexTolerance;
    report.indexFormula = secondary.indexFormula;
}

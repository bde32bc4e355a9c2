#include "app/ComparisonReport.h"

#include <algorithm>
#include <cmath>

namespace {

ReportDocument reportDocumentOf(const ReportSource& source)
{
    const CxfColor color = colorOfDocument(source.document, source.patch);
    return {source.path, color.label, color.lab};
}

// The batch again with both colours of each row, which the table shows as chips
// and numbers: the reference's is its patch of the same name or the one colour.
QList<ReportRow> rowsOf(const BatchComparison& batch, const CxfDocument& reference, const CxfDocument& sample)
{
    const auto sameName = batch.referenceColor ? std::nullopt : patchesOfTheSameName(reference, sample);
    QList<ReportRow> rows;
    rows.reserve(batch.rows.size());
    for (qsizetype i = 0; i < batch.rows.size(); ++i) {
        const BatchRow& row = batch.rows[i];
        const ColorTuple& against = sameName ? reference.patches[(*sameName)[i]].lab : batch.referenceColor->lab;
        rows << ReportRow{row.name, against, sample.patches[i].lab, row.result, row.within};
    }
    return rows;
}

ReportSummary summaryOf(const BatchComparison& batch)
{
    const BatchSummary totals = batch.summary();
    QList<double> deltas;
    deltas.reserve(batch.rows.size());
    for (const BatchRow& row : batch.rows)
        deltas << row.result.delta_E;
    return {totals.passed, totals.count - totals.passed, totals.meanDeltaE,
            nearestRankPercentile(std::move(deltas), 95), totals.largestDeltaE};
}

} // namespace

double nearestRankPercentile(QList<double> values, double percent)
{
    if (values.isEmpty())
        return 0;
    const auto rank = static_cast<qsizetype>(std::ceil(percent / 100.0 * static_cast<double>(values.size())));
    const qsizetype at = std::clamp<qsizetype>(rank, 1, values.size()) - 1;
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[at];
}

ComparisonReport makeComparisonReport(const ReportSource& reference, const ReportSource& sample,
                                      const DifferenceFormula& formula, IlluminantObserver white, float tolerance,
                                      const QDateTime& made)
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
            compareEachPatch(reference.document, reference.patch, sample.document, tolerance, formula);
        report.rows = rowsOf(batch, reference.document, sample.document);
        report.pairedByName = !batch.referenceColor;
        report.summary = summaryOf(batch);
    }
    return report;
}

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

} // namespace

ComparisonReport makeComparisonReport(const ReportSource& reference, const ReportSource& sample,
                                      const DifferenceFormula& formula, IlluminantObserver white, float tolerance,
                                      const QDateTime& made, std::optional<Pairing> pairing)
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
        report.rows = batch.rows;
        report.summary = batch.summary();
        report.pairing = verdictLine(batch, report.summary);
        report.passes = batch.passes();
        for (const qsizetype missing : batch.missing) {
            const CxfPatch& patch = reference.document.patches[missing];
            report.missing << MissingPatch{patch.name.isEmpty() ? objectName(patch.name, missing) : patch.name, patch.lab};
        }
        report.warning = batch.noNamePairs() ? noNamePairsText() : duplicateNamesText(batch.duplicateNames);
    }
    return report;
}

/*
 * Carries data both ways: a standard's choices go out as the arguments of a comparison, and the
 * compared batch comes back as a trial, from which a report can be built later. trialOf keeps the
 * judged secondaries beside the rows, and reportOfTrial hands both on as they were stored. The
 * formula and illuminants of that report come from the standard, so it must be the version the
 * trial was measured against.
 */
#include "standards/StandardComparison.h"

#include "documents/CxfImport.h"
#include "standards/TrialMaking.h"

ComparisonChoices comparisonChoicesOf(const StandardChoices& choices)
{
    return {choices.formula, {choices.primary(), choices.condition}};
}

SecondaryChoice secondaryChoiceOf(const StandardChoices& choices)
{
    // mid(1) leaves out the first illuminant, as the primary is passed by itself: of three, two
    // are passed, and of one, none.
    return {choices.primary(),        choices.illuminants.mid(1), choices.formula, choices.tolerance,
            choices.indexFormula, choices.indexTolerance};
}

std::optional<qsizetype> referencePatchOf(const Standard& standard)
{
    // Index 0 counts within the document made from the standard, as reportOfTrial uses it, not
    // within the document the patch was chosen from.
    return standard.chosenPatch ? std::optional<qsizetype>(0) : std::nullopt;
}

Trial trialOf(const Standard& standard, const ComparedBatch& batch, bool passes, const CxfDocument& sample,
              const QDateTime& measured)
{
    Trial trial;
    // A row that fails under a secondary illuminant is a fail, as its verdict has it.
    trial.row = summaryOfTrial(batch.comparison, batch.secondaries.judged);
    trial.row.standardId = standard.id;
    trial.row.measured = measured.toUTC();
    trial.row.samplePath = batch.samplePath;
    trial.row.passes = passes;
    trial.row.tolerance = standard.choices.tolerance;
    const CxfColor average = colorOfDocument(sample);
    trial.sampleLabel = average.label;
    trial.sampleLab = average.lab;
    trial.sampleOrigin = sample.origin;
    trial.comparison = batch.comparison;
    trial.secondaries = batch.secondaries.judged;
    return trial;
}

ComparisonReport reportOfTrial(const Trial& trial, const Standard& standard)
{
    const CxfDocument reference = documentOfStandard(standard);
    const CxfColor referenceColor = colorOfDocument(reference, referencePatchOf(standard));
    const StandardChoices& choices = standard.choices;
    const SecondaryChoice secondary = secondaryChoiceOf(choices);
    ComparisonReport report;
    report.reference = {standard.documentName, referenceColor.label, referenceColor.lab, standard.origin};
    report.sample = {trial.row.samplePath, trial.sampleLabel, trial.sampleLab, trial.sampleOrigin};
    report.formula = choices.formula;
    report.white = choices.primary();
    report.tolerance = trial.row.tolerance;
    report.made = trial.row.measured.toLocalTime();
    const QList<BatchRow>& rows = trial.comparison.rows;
    // A lone row that found no match takes the other branch, like a batch.
    if (rows.size() == 1 && rows[0].matched) {
        // A sample of one patch: the one comparison, as its figures were.
        report.reference.lab = rows[0].reference;
        report.sample.lab = rows[0].sample;
        report.result = rows[0].result;
        report.within = rows[0].within;
        setSecondariesOfSingle(report, secondary, trial.secondaries);
    } else {
        // The rows keep their stored figures; this overall result is computed anew from the two
        // documents' colors.
        report.result = compareLabColors(report.reference.lab, report.sample.lab, choices.formula);
        report.within = withinTolerance(float(report.result.delta_E), report.tolerance);
        setBatchOfReport(report, trial.comparison, reference, secondary, trial.secondaries);
    }
    return report;
}

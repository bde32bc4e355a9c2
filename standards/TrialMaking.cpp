#include "standards/TrialMaking.h"

TrialRow summaryOfTrial(const BatchComparison& comparison, const SecondaryJudgement& secondaries)
{
    const BatchSummary summary = comparison.summary();
    TrialRow row;
    row.patches = comparison.rows.size();
    for (qsizetype i = 0; i < comparison.rows.size(); ++i) {
        const BatchRow& compared = comparison.rows[i];
        if (!compared.matched)
            continue; // neither a pass nor a fail
        if (compared.within && secondaries.rowPasses(i))
            ++row.passed;
        else
            ++row.failed;
    }
    row.passes = comparison.passes() && row.failed == 0;
    row.meanDeltaE = summary.meanDeltaE;
    row.largestDeltaE = summary.largestDeltaE;
    row.tolerance = comparison.tolerance;
    return row;
}

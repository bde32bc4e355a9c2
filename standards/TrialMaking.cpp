#include "standards/TrialMaking.h"

TrialRow summaryOfTrial(const BatchComparison& comparison, const SecondaryJudgement& secondaries)
{
    const BatchSummary summary = comparison.summary();
    TrialRow row;
    row.patches = comparison.rows.size();
    // An unmatched row is neither a pass nor a fail.
    row.passed = passedUnderAll(comparison, secondaries);
    row.failed = summary.count - row.passed;
    row.passes = comparison.passes() && row.failed == 0;
    row.meanDeltaE = summary.meanDeltaE;
    row.largestDeltaE = summary.largestDeltaE;
    row.tolerance = comparison.tolerance;
    return row;
}

// A trial's summary from its figures: which rows count as passed or failed,
// the secondary illuminants included, and the verdict they make.
#include "standards/TrialMaking.h"

#include <gtest/gtest.h>

namespace {

BatchRow rowOf(double deltaE, bool within, bool matched = true)
{
    BatchRow row{QStringLiteral("P"), {deltaE, deltaE, 0, 0, 0}, within, {}, {}, std::nullopt, matched};
    return row;
}

// Row i's figures under one secondary illuminant, within or not.
SecondaryJudgement underOneSecondary(const QList<bool>& within)
{
    SecondaryJudgement judged;
    for (bool passes : within)
        judged.rows << QList<SecondaryFigures>{{ColorComparison{1.0, 1.0, 0, 0, 0}, passes, std::nullopt}};
    return judged;
}

TEST(TrialSummary, CountsRowsBothUnderThePrimaryAndTheSecondaries)
{
    const struct {
        const char* name;
        QList<BatchRow> rows;
        SecondaryJudgement secondaries;
        bool passes;
        qsizetype passed, failed;
    } cases[] = {
        {"all within", {rowOf(0.5, true), rowOf(1.5, true), rowOf(1.0, true)}, {}, true, 3, 0},
        {"one above", {rowOf(0.5, true), rowOf(2.5, false), rowOf(1.0, true)}, {}, false, 2, 1},
        {"within but failing a secondary", {rowOf(0.5, true), rowOf(1.5, true), rowOf(1.0, true)},
         underOneSecondary({true, false, true}), false, 2, 1},
        {"an unmatched row is neither", {rowOf(0.5, true), rowOf(0, false, false), rowOf(1.0, true)}, {}, true, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BatchComparison comparison{std::nullopt, c.rows, 2.0f, Pairing::Order};
        const TrialRow row = summaryOfTrial(comparison, c.secondaries);
        EXPECT_EQ(row.passes, c.passes);
        EXPECT_EQ(row.patches, c.rows.size());
        EXPECT_EQ(row.passed, c.passed);
        EXPECT_EQ(row.failed, c.failed);
        EXPECT_EQ(row.tolerance, 2.0f);
        const BatchSummary summary = comparison.summary();
        EXPECT_EQ(row.meanDeltaE, summary.meanDeltaE);
        EXPECT_EQ(row.largestDeltaE, summary.largestDeltaE);
    }
    const TrialRow oneAbove = summaryOfTrial({std::nullopt, {rowOf(0.5, true), rowOf(2.5, false)}, 2.0f, Pairing::Order}, {});
    EXPECT_DOUBLE_EQ(oneAbove.meanDeltaE, 1.5);
    EXPECT_DOUBLE_EQ(oneAbove.largestDeltaE, 2.5);
}

} // namespace

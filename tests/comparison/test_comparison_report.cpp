// What a report holds, before anything is drawn: the colours, the result and,
// for a sample of several patches, the rows as `compare --each` pairs them,
// their summary, and how the rows fall on pages.
#include "comparison/ComparisonReport.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

CxfDocument documentOf(const QString& fixture)
{
    CxfReading reading = readCXFDocument(fixtureBytes(fixture));
    EXPECT_TRUE(std::holds_alternative<CxfDocument>(reading)) << fixture.toStdString();
    return std::holds_alternative<CxfDocument>(reading) ? std::get<CxfDocument>(std::move(reading)) : CxfDocument{};
}

TEST(NearestRankPercentile, IsTheValueAtTheRankThatCoversThePercentage)
{
    struct Case {
        QList<double> values;
        double percent;
        double expected;
    };
    QList<double> hundred;
    for (int i = 100; i >= 1; --i)
        hundred << i;
    const QList<Case> cases = {
        {{}, 95, 0},
        {{3.5}, 95, 3.5},
        {{1, 2}, 95, 2},
        {{4, 1, 3, 2}, 50, 2},
        {{5, 1, 4, 2, 3, 9, 8, 7, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 95, 19},
        {hundred, 95, 95},
        {hundred, 100, 100},
        {hundred, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestRankPercentile(c.values, c.percent), c.expected) << c.values.size() << " at " << c.percent;
}

TEST(ComparisonReport, OfOnePatchEachHasNoTable)
{
    const CxfDocument reference = documentOf("reference.cxf"), sample = documentOf("sample.cxf");
    const QDateTime made(QDate(2026, 12, 18), QTime(9, 30));
    const ComparisonReport report =
        makeComparisonReport({"r.cxf", reference, std::nullopt}, {"s.cxf", sample, std::nullopt}, {}, {}, 2.5f, made);
    EXPECT_EQ(report.reference.path, "r.cxf");
    EXPECT_EQ(report.sample.lab.c1, 52);
    EXPECT_EQ(report.made, made);
    EXPECT_NEAR(report.result.delta_E, 3.5618, 5e-5);
    EXPECT_FALSE(report.within);
    EXPECT_TRUE(report.rows.isEmpty());
}

TEST(ComparisonReport, PairsTheSamplesPatchesAsEachDoes)
{
    const CxfDocument batch = documentOf("batch-a.cxf"), untitled = documentOf("untitled-project.cxf");
    const CxfDocument reference = documentOf("reference.cxf");

    // By name: each row against the reference patch of its name.
    const ComparisonReport byName =
        makeComparisonReport({{}, batch, std::nullopt}, {{}, batch, std::nullopt}, {}, {}, 2.5f, {});
    ASSERT_EQ(byName.rows.size(), 3);
    EXPECT_EQ(byName.pairing, QStringLiteral("3 pass, 0 fail \u00b7 paired by name"));
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(byName.rows[i].reference.c1, batch.patches[i].lab.c1);
        EXPECT_EQ(byName.rows[i].sample.c3, batch.patches[i].lab.c3);
        EXPECT_EQ(byName.rows[i].result.delta_E, 0);
    }
    EXPECT_EQ(byName.summary.passed, 3);

    // A chosen reference patch, or a reference of one: against one colour.
    const ComparisonReport chosen =
        makeComparisonReport({{}, batch, 2}, {{}, untitled, std::nullopt}, {}, {}, 2.5f, {});
    ASSERT_EQ(chosen.rows.size(), 3);
    EXPECT_EQ(chosen.pairing.section(QStringLiteral(" \u00b7 "), 1), QStringLiteral("each against reference patch 3"));
    for (const BatchRow& row : chosen.rows)
        EXPECT_EQ(row.reference.c1, 54);
    EXPECT_EQ(chosen.summary.count, 3);
    EXPECT_EQ(chosen.summary.largestDeltaE, chosen.rows[0].result.delta_E);
    const ComparisonReport single =
        makeComparisonReport({{}, reference, std::nullopt}, {{}, batch, std::nullopt}, {}, {}, 2.5f, {});
    EXPECT_EQ(single.rows.size(), 3);
    EXPECT_EQ(single.rows[1].reference.c2, 20);

    // A chosen sample patch is one comparison.
    EXPECT_TRUE(makeComparisonReport({{}, batch, std::nullopt}, {{}, batch, 1}, {}, {}, 2.5f, {}).rows.isEmpty());
}

} // namespace

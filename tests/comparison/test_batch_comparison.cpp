#include "comparison/BatchComparison.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

namespace {

CxfDocument documentNamed(const QStringList& names)
{
    CxfDocument document;
    for (const QString& name : names)
        document.patches << CxfPatch{name, {50, 0, 0, 1}, CxfPatch::Source::Lab};
    return document;
}

} // namespace

// Pairing by name: in the reference's order, shuffled, and each way it fails.
TEST(PatchesOfTheSameName, PairOnlyWhenEverySampleNameIsOneReferenceName)
{
    struct Case {
        const char* what;
        QStringList reference, sample;
        std::optional<QList<qsizetype>> expected;
    };
    QStringList many, reversed; // enough names that some share a slot of the table
    QList<qsizetype> reversedIndices;
    for (qsizetype i = 0; i < 300; ++i) {
        many << QStringLiteral("Patch %1").arg(i);
        reversed.prepend(many.last());
        reversedIndices.prepend(i);
    }
    const Case cases[] = {
        {"same order", {"A", "B", "C"}, {"A", "B", "C"}, QList<qsizetype>{0, 1, 2}},
        {"many, reversed", many, reversed, reversedIndices},
        {"many, one twice", many + QStringList{"Patch 7"}, reversed, std::nullopt},
        {"shuffled and fewer", {"A", "B", "C"}, {"C", "A"}, QList<qsizetype>{2, 0}},
        {"in order, then not", {"A", "B", "C"}, {"A", "C", "B"}, QList<qsizetype>{0, 2, 1}},
        {"longer than the reference", {"A", "B"}, {"A", "B", "A"}, QList<qsizetype>{0, 1, 0}},
        {"a name the reference lacks", {"A", "B"}, {"A", "X"}, std::nullopt},
        {"a reference name twice", {"A", "B", "A"}, {"A", "B"}, std::nullopt},
        {"an unnamed sample patch", {"A", ""}, {"A", ""}, std::nullopt},
        {"one sample patch", {"A", "B"}, {"A"}, std::nullopt},
        {"one reference patch", {"A"}, {"A", "A"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(patchesOfTheSameName(documentNamed(c.reference), documentNamed(c.sample)), c.expected) << c.what;
}

// Nearest rank: the value at rank ⌈p·n⌉ of the sorted values.
TEST(NearestRankPercentile, IsTheValueAtTheRoundedUpRank)
{
    struct Case {
        const char* what;
        QList<double> values;
        double percent, expected;
    };
    const double nan = std::nan("");
    QList<double> hundred, twenty;
    for (int i = 100; i >= 1; --i)
        hundred << i;
    for (int i = 1; i <= 20; ++i)
        twenty << i;
    const Case cases[] = {
        {"none", {}, 95, 0},
        {"one", {3.5}, 95, 3.5},
        {"two: the 95th is the larger", {1, 2}, 95, 2},
        {"a hundred, reversed", hundred, 95, 95},
        {"twenty: rank 19", twenty, 95, 19},
        {"twenty-one: rank 20", twenty + QList<double>{21}, 95, 20},
        {"the 100th is the largest", {4, 1, 3}, 100, 4},
        {"a tiny share is the smallest", {4, 1, 3}, 0.1, 1},
        {"a NaN ranks last", {nan, 1, 2, 3}, 75, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestRankPercentile(c.values, c.percent), c.expected) << c.what;
    EXPECT_TRUE(std::isnan(nearestRankPercentile({nan, 1}, 95)));
}

// Each row keeps the two colours compared and, paired by name, the reference
// patch; the summary counts, averages and ranks the ΔE of them all.
TEST(CompareEachPatch, RowsKeepTheirColoursAndTheSummaryRanksTheirDifferences)
{
    CxfDocument reference = documentNamed({"A", "B", "C"});
    CxfDocument sample = documentNamed({"C", "A"});
    reference.patches[2].lab = {60, 0, 0, 1};
    sample.patches[0].lab = {62, 0, 0, 1};
    const BatchComparison byName = compareEachPatch(reference, std::nullopt, sample, 1, CIE1976Formula{});
    ASSERT_EQ(byName.rows.size(), 2);
    EXPECT_FALSE(byName.referenceColor);
    EXPECT_EQ(byName.rows[0].referencePatch, 2);
    EXPECT_EQ(byName.rows[0].reference.c1, 60);
    EXPECT_EQ(byName.rows[0].sample.c1, 62);
    EXPECT_EQ(byName.rows[1].referencePatch, 0);
    const BatchSummary summary = byName.summary();
    EXPECT_EQ(summary.count, 2);
    EXPECT_EQ(summary.passed, 1);
    EXPECT_EQ(summary.meanDeltaE, 1);
    EXPECT_EQ(summary.percentile95DeltaE, 2);
    EXPECT_EQ(summary.largestDeltaE, 2);

    const BatchComparison againstOne = compareEachPatch(reference, 2, sample, 1, CIE1976Formula{});
    ASSERT_TRUE(againstOne.referenceColor);
    for (const BatchRow& row : againstOne.rows) {
        EXPECT_FALSE(row.referencePatch);
        EXPECT_EQ(row.reference.c1, 60);
    }
}

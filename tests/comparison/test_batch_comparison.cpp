/*
 * Checks compareEachPatch, which pairs a sample document's patches with a reference's and gives
 * one verdict on their colour differences, and nearestRankPercentile, which ranks a list of
 * values. Documents are built from names with one common colour, so pairing is tested apart from
 * colour, and tests about differences then alter single patches. Pairing results are reduced to a
 * Paired value that is compared whole. The comparisons use CIE 1976, where ΔE is the plain
 * distance in Lab, so expected values can be read off the lightness numbers.
 */
#include "comparison/BatchComparison.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

namespace {

// Every patch gets the same neutral colour of lightness 50, so an unaltered pair has a ΔE of 0.
// Order, repeated names and empty names are kept as given.
CxfDocument documentNamed(const QStringList& names)
{
    CxfDocument document;
    for (const QString& name : names)
        document.patches << CxfPatch{name, {50, 0, 0, 1}, CxfPatch::Source::Lab};
    return document;
}

} // namespace

// Each sample patch's partner (-1: unmatched), the reference patches missing,
// and the names of which the reference holds several.
struct Paired {
    Pairing pairing;
    QList<qsizetype> partners;
    // The empty defaults here and below let a table entry leave out what it expects to be empty.
    QList<qsizetype> missing = {};
    QStringList duplicateNames = {};
    // Compares member by member, so the lists have to agree in order as well as in content.
    bool operator==(const Paired&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Paired; without it a failed comparison would print raw bytes.
void PrintTo(const Paired& p, std::ostream* os)
{
    *os << "pairing " << int(p.pairing) << ", partners";
    for (qsizetype partner : p.partners)
        *os << ' ' << partner;
    *os << ", missing";
    for (qsizetype missing : p.missing)
        *os << ' ' << missing;
    *os << ", duplicates " << p.duplicateNames.join(u',').toStdString();
}

// Reduces each row to one number: -1 for an unmatched row, the index of the reference patch for a
// pair, and -2 for a row that was compared but names no reference patch.
Paired pairedOf(const BatchComparison& batch)
{
    Paired paired{batch.pairing, {}, batch.missing, batch.duplicateNames};
    for (const BatchRow& row : batch.rows)
        paired.partners << (row.matched ? row.referencePatch.value_or(-2) : -1);
    return paired;
}

// Names pair whenever one does; what pairs with nothing is unmatched or
// missing, never compared with the average; only without a single pair, or
// when asked, is each compared with the reference's colour (partner -2).
TEST(CompareEachPatch, PairsAsStated)
{
    struct Case {
        const char* what;
        QStringList reference, sample;
        // Left empty, it leaves the kind of pairing to compareEachPatch.
        std::optional<Pairing> asked;
        Paired expected;
    };
    QStringList many, reversed; // enough names that some share a slot of the table
    QList<qsizetype> reversedIndices;
    // Names run from r0-0 to r14-19; i = 47 gives r2-7. Name and index are prepended together, so
    // the reversed sample starts with r14-19 and its expected partners with 299.
    for (qsizetype i = 0; i < 300; ++i) {
        many << QStringLiteral("r%1-%2").arg(i / 20).arg(i % 20);
        reversed.prepend(many.last());
        reversedIndices.prepend(i);
    }
    QList<qsizetype> inOrder;
    for (qsizetype i = 0; i < 300; ++i)
        inOrder << i;
    // Parentheses matter: this is two entries of -2, whereas braces would list the values 2 and
    // -2. It fits the cases that have two sample patches.
    const QList<qsizetype> against(2, -2);
    // In "shuffled and fewer" the sample's C finds index 2 and its A index 0, which leaves B,
    // index 1, missing. By order the place alone decides, so a sample C in first place meets the
    // reference's A. The second patch of a repeated reference name is listed under the duplicates
    // and not as missing, and comparison with the one colour reports nothing missing.
    const Case cases[] = {
        {"same order", {"A", "B", "C"}, {"A", "B", "C"}, {}, {Pairing::Name, {0, 1, 2}}},
        {"many, reversed", many, reversed, {}, {Pairing::Name, reversedIndices}},
        {"one re-measured patch more", many, many + QStringList{"r0-1 remeasured"}, {},
         {Pairing::Name, inOrder + QList<qsizetype>{-1}}},
        {"shuffled and fewer", {"A", "B", "C"}, {"C", "A"}, {}, {Pairing::Name, {2, 0}, {1}}},
        {"a sample name twice", {"A", "B"}, {"A", "B", "A"}, {}, {Pairing::Name, {0, 1, 0}}},
        {"a reference name twice: the first serves", {"A", "B", "A"}, {"B", "A"}, {},
         {Pairing::Name, {1, 0}, {}, {"A"}}},
        {"a name the reference lacks", {"A", "B"}, {"A", "X"}, {}, {Pairing::Name, {0, -1}, {1}}},
        {"unnamed patches match nothing", {"A", ""}, {"A", ""}, {}, {Pairing::Name, {0, -1}, {1}}},
        {"names are case-sensitive", {"A", "B"}, {"a", "b"}, {}, {Pairing::Reference, against}},
        {"no name pairs", {"A", "B"}, {"X", "Y"}, {}, {Pairing::Reference, against}},
        {"one reference patch is the one colour", {"A"}, {"A", "A"}, {}, {Pairing::Reference, against}},
        {"by name, asked, with none", {"A", "B"}, {"X", "Y"}, Pairing::Name, {Pairing::Name, {-1, -1}, {0, 1}}},
        {"by order, names aside", {"A", "B", "C"}, {"C", "B"}, Pairing::Order, {Pairing::Order, {0, 1}, {2}}},
        {"by order, the sample longer", {"A"}, {"A", "B", "C"}, Pairing::Order, {Pairing::Order, {0, -1, -1}}},
        {"against the reference, asked", {"A", "B"}, {"A", "B"}, Pairing::Reference, {Pairing::Reference, against}},
    };
    // The colours are all equal, so the tolerance of 1 plays no part here; nullopt chooses no
    // single reference patch.
    for (const Case& c : cases)
        EXPECT_EQ(pairedOf(compareEachPatch(documentNamed(c.reference), std::nullopt, documentNamed(c.sample), 1,
                                            CIE1976Formula{}, c.asked)),
                  c.expected)
            << c.what;
}

// The verdict is the paired rows': unmatched and missing patches alone pass,
// unless strict; a pairing by name that pairs nothing fails.
TEST(CompareEachPatch, OneVerdictForTheJob)
{
    // A and B pair up, the sample's X finds no partner, and the reference's C is left over.
    CxfDocument reference = documentNamed({"A", "B", "C"});
    CxfDocument sample = documentNamed({"A", "B", "X"});
    const BatchComparison withExtra = compareEachPatch(reference, std::nullopt, sample, 1, CIE1976Formula{});
    EXPECT_TRUE(withExtra.passes());
    // Strict, the verdict also counts X and C against the job, although both pairs agree.
    EXPECT_FALSE(withExtra.passes(true));
    const BatchSummary summary = withExtra.summary();
    // Counts the compared rows, not the three patches of the sample.
    EXPECT_EQ(summary.count, 2);
    EXPECT_EQ(summary.passed, 2);
    EXPECT_EQ(summary.unmatched, 1);
    EXPECT_EQ(summary.missing, 1);

    // Lightness 55 against 50 is a ΔE of 5, above the tolerance of 1, so B fails and the job with
    // it.
    sample.patches[1].lab = {55, 0, 0, 1};
    EXPECT_FALSE(compareEachPatch(reference, std::nullopt, sample, 1, CIE1976Formula{}).passes());

    // Pairing by name has to be asked for here. Left open, names without a single pair would lead
    // to a comparison with the reference's colour, and there would be rows to judge.
    const BatchComparison none =
        compareEachPatch(reference, std::nullopt, documentNamed({"X", "Y"}), 1, CIE1976Formula{}, Pairing::Name);
    EXPECT_TRUE(none.noNamePairs());
    // No row was compared, so none exceeds the tolerance; the verdict has to treat this case
    // apart, or a job that compared nothing would pass.
    EXPECT_FALSE(none.passes());
    EXPECT_EQ(none.summary().count, 0);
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
    // Counts down, so the function has to sort before it ranks. Value and rank coincide in the
    // sorted list, which makes the 95th percentile 95.
    for (int i = 100; i >= 1; --i)
        hundred << i;
    for (int i = 1; i <= 20; ++i)
        twenty << i;
    // The rank is the share of the count, rounded up: 95% of 20 is 19, of 21 is 19.95 and so 20,
    // of 2 is 1.9 and so 2, and 0.1% of 3 still gives rank 1. In the last case 75% of 4 is rank 3,
    // just before the NaN. An empty list gives 0.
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
    // 95% of 2 is rank 2, the NaN's place, so it comes out in the result and is not dropped.
    EXPECT_TRUE(std::isnan(nearestRankPercentile({nan, 1}, 95)));
}

// Each row keeps the two colours compared and, paired by name, the reference
// patch; a chosen reference patch implies the one reference colour; the summary counts, averages and ranks the ΔE of them all.
TEST(CompareEachPatch, RowsKeepTheirColoursAndTheSummaryRanksTheirDifferences)
{
    CxfDocument reference = documentNamed({"A", "B", "C"});
    CxfDocument sample = documentNamed({"C", "A"});
    reference.patches[2].lab = {60, 0, 0, 1};
    sample.patches[0].lab = {62, 0, 0, 1};
    const BatchComparison byName = compareEachPatch(reference, std::nullopt, sample, 1, CIE1976Formula{});
    ASSERT_EQ(byName.rows.size(), 2);
    EXPECT_FALSE(byName.referenceColor);
    // Rows follow the sample's order, so C comes first and points to index 2 of the reference.
    EXPECT_EQ(byName.rows[0].referencePatch, 2);
    EXPECT_EQ(byName.rows[0].reference.c1, 60);
    EXPECT_EQ(byName.rows[0].sample.c1, 62);
    EXPECT_EQ(byName.rows[1].referencePatch, 0);
    // C differs by 62 − 60 = 2 and A by 0. With a tolerance of 1 one row passes, the mean is 1,
    // and the 95th percentile is rank 2 of 2, the same value as the largest.
    const BatchSummary summary = byName.summary();
    EXPECT_EQ(summary.count, 2);
    EXPECT_EQ(summary.passed, 1);
    EXPECT_EQ(summary.meanDeltaE, 1);
    EXPECT_EQ(summary.percentile95DeltaE, 2);
    EXPECT_EQ(summary.largestDeltaE, 2);

    // Index 2 is the reference's C, whose lightness of 60 then meets both samples. No pairing is
    // asked for, and the names that would pair are passed over.
    const BatchComparison againstOne = compareEachPatch(reference, 2, sample, 1, CIE1976Formula{});
    ASSERT_TRUE(againstOne.referenceColor);
    EXPECT_EQ(againstOne.pairing, Pairing::Reference);
    EXPECT_EQ(againstOne.referencePatch, 2);
    // The chosen patch is recorded once for the batch, so the rows leave theirs empty, even the
    // one whose name is also C.
    for (const BatchRow& row : againstOne.rows) {
        EXPECT_FALSE(row.referencePatch);
        EXPECT_EQ(row.reference.c1, 60);
    }
}

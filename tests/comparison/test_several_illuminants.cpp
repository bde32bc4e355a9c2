// A batch judged again under secondary illuminants from the patches' spectra:
// a metameric pair (equal XYZ under D65/10°, different curves) matches under
// D65 and not under A, and its metamerism index is the one computed here from
// the CIE sums by the index's own steps.
#include "color/CIELabLuv.h"
#include "color/ColorDifference.h"
#include "color/Reflectance.h"
#include "comparison/BatchComparison.h"
#include "comparison/SeveralIlluminants.h"
#include "documents/CxfImport.h"
#include "tests/support/Metamers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace metamers;

CxfDocument documentOf(const QByteArray& text, IlluminantObserver light)
{
    const CxfReading reading = readCXFDocument(text, {light, {}});
    EXPECT_TRUE(std::holds_alternative<CxfDocument>(reading));
    return std::get<CxfDocument>(reading);
}

// The index by its steps: the sample under the test light scaled by the
// reference's over the sample's tristimulus values under the primary, then ΔE*ab.
double indexComputedHere(const Curve& reference, const Curve& sample, IlluminantObserver primary,
                         IlluminantObserver test)
{
    const auto XYZ = [](IlluminantObserver light, const Curve& curve) {
        std::vector<spectral_nm_e> samples;
        for (std::size_t k = 0; k < kBands; ++k)
            samples.push_back({uint32_t(kFirst + kStep * k), double(float(curve[k]))});
        return XYZ_from_reflectance_spectrum(light, samples.data(), samples.size());
    };
    const ColorTuple rr = XYZ(primary, reference), sr = XYZ(primary, sample);
    const ColorTuple rt = XYZ(test, reference), st = XYZ(test, sample);
    const ColorTuple corrected{st.c1 * rr.c1 / sr.c1, st.c2 * rr.c2 / sr.c2, st.c3 * rr.c3 / sr.c3, 1};
    const ColorTuple white = XYZ_of_perfect_diffuser(test);
    return delta_E_Lab_CIE1976(Lab_from_XYZ_with_white(rt, white), Lab_from_XYZ_with_white(corrected, white));
}

TEST(SeveralIlluminants, AMetamericPairMatchesUnderItsLightAndFailsUnderAnother)
{
    const Pair pair = metamericPair();
    const Curve same = pair.reference;
    const CxfDocument reference = documentOf(cgatsOf({{"P1", pair.reference}, {"P2", same}}), kD65);
    const CxfDocument sample = documentOf(cgatsOf({{"P1", pair.sample}, {"P2", same}}), kD65);
    const BatchComparison batch = compareEachPatch(reference, std::nullopt, sample, 1.0f, CIE1976Formula{});
    ASSERT_EQ(batch.rows.size(), 2);
    EXPECT_LT(batch.rows[0].result.delta_E, 1e-3); // the pair matches under D65/10°
    EXPECT_TRUE(batch.rows[0].within);

    const SecondaryJudgement judged =
        judgeUnderSecondaries(batch, reference, sample, {kD65, {kA, kF11}, CIE1976Formula{}, 1.0f});
    ASSERT_EQ(judged.rows.size(), 2);
    for (int j = 0; j < 2; ++j) {
        SCOPED_TRACE(j == 0 ? "A/10°" : "F11/10°");
        const SecondaryFigures& metamer = judged.rows[0][j];
        ASSERT_TRUE(metamer.result);
        EXPECT_GT(metamer.result->delta_E, 1.0);
        EXPECT_FALSE(metamer.within);
        ASSERT_TRUE(metamer.metamerismIndex);
        EXPECT_NEAR(*metamer.metamerismIndex, indexComputedHere(pair.reference, pair.sample, kD65, j == 0 ? kA : kF11),
                    1e-6);
        // Matched exactly under the primary, the correction leaves nothing to take out.
        EXPECT_NEAR(*metamer.metamerismIndex, metamer.result->delta_E, 1e-2);
        const SecondaryFigures& identical = judged.rows[1][j];
        ASSERT_TRUE(identical.result);
        EXPECT_NEAR(identical.result->delta_E, 0, 1e-9);
        EXPECT_NEAR(*identical.metamerismIndex, 0, 1e-9);
    }
    // Passing under D65 and failing under A fails.
    EXPECT_FALSE(judged.rowPasses(0));
    EXPECT_TRUE(judged.rowPasses(1));
}

TEST(SeveralIlluminants, TheIndexToleranceJudgesAndMissingSpectraAreNotAvailable)
{
    const Pair pair = metamericPair();
    const CxfDocument reference = documentOf(cgatsOf({{"P1", pair.reference}}), kD65);
    const CxfDocument sample = documentOf(cgatsOf({{"P1", pair.sample}}), kD65);
    const BatchComparison batch = compareEachPatch(reference, std::nullopt, sample, 100.0f, CIE1976Formula{});
    // Within a wide tolerance under A too; the index alone decides.
    const SecondaryJudgement told = judgeUnderSecondaries(batch, reference, sample, {kD65, {kA}, CIE1976Formula{}, 100.0f});
    EXPECT_TRUE(told.rowPasses(0));
    const SecondaryJudgement judged =
        judgeUnderSecondaries(batch, reference, sample, {kD65, {kA}, CIE1976Formula{}, 100.0f, CIE1976Formula{}, 0.5f});
    EXPECT_FALSE(judged.rowPasses(0));

    // CIELAB alone, for the primary: the secondaries cannot be told.
    const QByteArray labOnly = "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L LAB_A LAB_B\n"
                               "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 \"P1\" 50 10 10\nEND_DATA\n";
    const CxfDocument noSpectra = documentOf(labOnly, {});
    const BatchComparison plain = compareEachPatch(noSpectra, std::nullopt, noSpectra, 1.0f);
    const SecondaryJudgement none = judgeUnderSecondaries(plain, noSpectra, noSpectra, {{}, {kA}, {}, 1.0f});
    EXPECT_FALSE(none.rows[0][0].result);
    EXPECT_FALSE(none.rows[0][0].metamerismIndex);
    EXPECT_TRUE(none.rowPasses(0));
}

} // namespace

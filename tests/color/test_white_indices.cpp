// Whiteness, tint and yellowness against the worked figures published with
// their formulas (CIE 15:2004, ASTM E313-15e1, ASTM D1925, as colour-science's
// tests print them), the same specimens against the CIE's D65 white points, and
// the metamerism index's correction against its published example (ISO
// 18314-4's multiplicative correction, colour-science's doctest).
#include "color/CIELabLuv.h"
#include "color/ChromaticityCCT.h"
#include "color/ColorDifference.h"
#include "color/Metamerism.h"
#include "color/Reflectance.h"
#include "color/WhitenessYellowness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr auto kTwo = Observer::CIE1931_2deg, kTen = Observer::CIE1964_10deg;

ColorTuple XYZ_of_xyY(double x, double y, double Y)
{
    const ColorTriple XYZ = XYZ_from_xyY({x, y, Y});
    return {XYZ.c1, XYZ.c2, XYZ.c3, 1};
}

TEST(Yellowness, PublishedWorkedFigures)
{
    struct Case { IlluminantObserver choice; ColorTuple XYZ; double E313; };
    const Case cases[] = {
        {{Illuminant::D65, kTwo}, {95, 100, 105, 1}, 4.34},
        {{Illuminant::D65, kTwo}, {105, 100, 95, 1}, 28.66},
        {{Illuminant::D65, kTwo}, {100, 100, 100, 1}, 16.5},
        {{Illuminant::C, kTwo}, {95, 100, 105, 1}, 10.0895},
        {{Illuminant::C, kTen}, {95, 100, 105, 1}, 9.074},
        {{Illuminant::D65, kTen}, {95, 100, 105, 1}, 2.8945},
    };
    for (const Case& c : cases) {
        const auto yi = yellowness_ASTM_E313(c.XYZ, c.choice);
        ASSERT_TRUE(yi);
        EXPECT_NEAR(*yi, c.E313, 0.005) << c.XYZ.c1;
    }
    EXPECT_FALSE(yellowness_ASTM_E313({95, 100, 105, 1}, {Illuminant::A, kTwo}));

    struct D1925 { ColorTuple XYZ; double YI; };
    for (const D1925& c : {D1925{{95, 100, 105, 1}, 10.3}, D1925{{105, 100, 95, 1}, 33.7}, D1925{{100, 100, 100, 1}, 22}})
        EXPECT_NEAR(yellowness_ASTM_D1925(c.XYZ), c.YI, 1e-9);
}

// Each coefficient pair belongs to its white: the perfect diffuser, summed
// here, has no yellowness under its own illuminant and observer.
TEST(Yellowness, ThePerfectDiffuserIsNotYellow)
{
    for (const IlluminantObserver choice : {IlluminantObserver{Illuminant::C, kTwo}, IlluminantObserver{Illuminant::C, kTen},
                                            IlluminantObserver{Illuminant::D65, kTwo},
                                            IlluminantObserver{Illuminant::D65, kTen}})
        EXPECT_NEAR(*yellowness_ASTM_E313(XYZ_of_perfect_diffuser(choice), choice), 0, 0.02);
}

TEST(Whiteness, PublishedAndCIEWhitePointFigures)
{
    struct Case { double x, y; Chromaticity white; Observer observer; double W, T; };
    const Chromaticity published{0.3139, 0.3311}, d65{0.3127, 0.3290}, d65ten{0.3138, 0.3310};
    const Case cases[] = {
        // The published examples: their own white, the 2° tint factor.
        {0.3167, 0.3334, published, kTwo, 93.85, -1.305},
        {0.3500, 0.3334, published, kTwo, 67.21, -34.605},
        {0.3334, 0.3334, published, kTwo, 80.49, -18.005},
        {0.3139, 0.3311, published, kTwo, 100, 0},
        // The same specimens against the CIE's D65 whites.
        {0.3167, 0.3334, d65, kTwo, 89.32, -1.14},
        {0.3500, 0.3334, d65ten, kTen, 66.96, -31.02},
        {0.3334, 0.3334, d65ten, kTen, 80.24, -16.08},
    };
    for (const Case& c : cases) {
        const WhitenessTint wt = cie_whiteness_tint(XYZ_of_xyY(c.x, c.y, 100), c.white, c.observer);
        EXPECT_NEAR(wt.whiteness, c.W, 0.005) << c.x << " " << c.y;
        EXPECT_NEAR(wt.tint, c.T, 0.005) << c.x << " " << c.y;
    }
}

// The published example of the index with the multiplicative correction:
// ΔE*ab 3.7906989 under A/10°, its white from A/10°'s chromaticity.
TEST(MetamerismIndex, MultiplicativeCorrectionAsPublished)
{
    const ColorTuple referencePrimary{7.6576, 10.7116, 5.0731, 1}, referenceTest{8.96442, 10.1878, 1.6663, 1};
    const ColorTuple samplePrimary{7.6933, 10.5616, 5.54474, 1}, sampleTest{8.56438, 10.0324, 1.9315, 1};
    const ColorTuple corrected = metamerism_corrected_sample_XYZ(sampleTest, referencePrimary, samplePrimary);
    EXPECT_NEAR(corrected.c1, 8.52464, 5e-6);
    EXPECT_NEAR(corrected.c2, 10.17488, 5e-6);
    EXPECT_NEAR(corrected.c3, 1.76721, 5e-6);
    const ColorTuple white = XYZ_of_xyY(0.45117, 0.40594, 100);
    const double index = delta_E_Lab_CIE1976(Lab_from_XYZ_with_white(referenceTest, white),
                                             Lab_from_XYZ_with_white(corrected, white));
    EXPECT_NEAR(index, 3.7906989, 5e-7);
    // Without the correction the index would be 4.6260750: the correction matters.
    EXPECT_NEAR(delta_E_Lab_CIE1976(Lab_from_XYZ_with_white(referenceTest, white),
                                    Lab_from_XYZ_with_white(sampleTest, white)),
                4.6260750, 5e-7);
    // A component the sample has none of under the primary has no ratio.
    EXPECT_TRUE(std::isnan(metamerism_corrected_sample_XYZ(sampleTest, referencePrimary, {0, 1, 1, 1}).c1));
}

} // namespace

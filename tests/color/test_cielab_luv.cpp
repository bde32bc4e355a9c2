/*
 * Pins the conversions from XYZ to CIELAB and CIELUV and back, their cylindrical forms, the LCh
 * blend, and the RGB routes through a matrix. Expected values are mostly literals checked by one
 * shared helper, and where an inverse exists the forward result is fed back into it. The
 * tolerances carry meaning: about 1e-12 where hue comes from std::atan2, and far looser where the
 * approximate arc tangent is used, which moves the colour visibly.
 */
#include "color/CIELabLuv.h"
#include "color/ColorDifference.h"
#include "color/RGBWorkingSpaces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Alpha is compared exactly, since the conversions must hand it through untouched. A tolerance of
// 0 demands equal numbers, though −0 still matches 0.
void expect_tuple_near(ColorTuple actual, ColorTuple expected, double tolerance)
{
    EXPECT_NEAR(actual.c1, expected.c1, tolerance);
    EXPECT_NEAR(actual.c2, expected.c2, tolerance);
    EXPECT_NEAR(actual.c3, expected.c3, tolerance);
    EXPECT_EQ(actual.alpha, expected.alpha);
}

TEST(CIEConstants, BothPublishedForms)
{
    // The rounded pair multiplies to just under 8, 903.3 · 0.008856 = 7.9996248, while the
    // fractions cancel to 216 / 27 = 8.
    EXPECT_EQ(gCIEStandardActualK, 903.3);
    EXPECT_EQ(gCIEStandardActualE, 0.008856);
    EXPECT_EQ(gCIEStandardActualKE, 7.9996247999999985);
    EXPECT_DOUBLE_EQ(gCIEStandardIntentK, 24389.0 / 27.0);
    EXPECT_DOUBLE_EQ(gCIEStandardIntentE, 216.0 / 24389.0);
    EXPECT_EQ(gCIEStandardIntentKE, 8);
}

TEST(CIELAB, IsRelativeToD65)
{
    // The D65 white itself is neutral; the D50 white on the next line is not, because no
    // adaptation is done. The dark case is on the linear branch with the fractional constant:
    // 0.001 · 903.2963 = 0.903296.
    expect_tuple_near(Lab_from_XYZ({0.9504285453771807, 1, 1.0889003707981277, 1}), {100, 0, 0, 1}, 1e-12);
    expect_tuple_near(Lab_from_XYZ({0.9642, 1, 0.8249, 0.5}), {100, 2.403384, 17.679971, 0.5}, 1e-6);
    expect_tuple_near(Lab_from_XYZ({0.001, 0.001, 0.001, 1}), {0.903296, 0.203074, 0.127150, 1}, 1e-6);
    expect_tuple_near(Lab_from_XYZ({0, 0, 0, 0.25}), {0, 0, 0, 0.25}, 0);
}

TEST(CIELAB, AgainstAGivenWhite)
{
    // X = x / y and Z = (1 − x − y) / y with Y = 1, giving about 0.950456 and 1.089058, slightly
    // off the white in the test above.
    const ColorTuple d65Rounded = {0.3127 / 0.3290, 1, (1 - 0.3127 - 0.3290) / 0.3290, 1};
    const ColorTuple d50 = {96.42, 100, 82.51, 1};
    struct Case { ColorTuple XYZ, white, Lab; };
    // Only the ratio to the white counts. 18 / 100 gives 116 · ∛0.18 − 16 = 49.496; 0.5 / 100 is
    // below ε and gives 0.005 · 903.2963 = 4.516481.
    const Case cases[] = {
        // colour-science's XYZ_to_Lab example, against D65 of four-decimal xy.
        {{0.20654008, 0.12197225, 0.05136952, 1}, d65Rounded, {41.527875, 52.638583, 26.923179, 1}},
        // On the white's scale of Y = 100, above and below ε.
        {d50, d50, {100, 0, 0, 1}},
        {{96.42 * 0.18, 18, 82.51 * 0.18, 0.5}, d50, {49.496108, 0, 0, 0.5}},
        {{96.42 * 0.005, 0.5, 82.51 * 0.005, 1}, d50, {4.516481, 0, 0, 1}},
    };
    for (const Case& c : cases)
        expect_tuple_near(Lab_from_XYZ_with_white(c.XYZ, c.white), c.Lab, 1e-6);
}

TEST(CIELAB, RoundTripsAndTheDarkBranch)
{
    const ColorTuple lab = {50, 20, -30, 0.75};
    const ColorTuple xyz = XYZ_from_Lab(lab);
    expect_tuple_near(xyz, {0.214634, 0.184187, 0.404681, 0.75}, 1e-6);
    expect_tuple_near(Lab_from_XYZ(xyz), lab, 1e-12);
    EXPECT_NEAR(XYZ_from_Lab({5, 0, 0, 1}).c2, 5 / 903.2962962962963, 1e-15);
    EXPECT_NEAR(XYZ_from_Lab({5, 0, 0, 1}).c2, 0.005535, 1e-6);

    // Lightness 7.9 and 8.1 lie either side of 8, where the inverse changes from the linear to the
    // cubic form.
    const ColorTuple colours[] = {{1, 1, 1, 1}, {7.9, -2, 3, 1}, {8.1, 4, -6, 1}, {95, -80, 90, 1}, {30, 60, -100, 1}};
    for (const ColorTuple& c : colours)
        expect_tuple_near(Lab_from_XYZ(XYZ_from_Lab(c)), c, 1e-12);
}

TEST(CIELUV, ForwardAndBothInverses)
{
    const ColorTuple xyz = {0.3, 0.4, 0.2, 0.5};
    const ColorTuple luv = Luv_from_XYZ(xyz);
    expect_tuple_near(luv, {69.469531, -21.599000, 48.232036, 0.5}, 1e-6);
    expect_tuple_near(XYZ_from_Luv(luv), xyz, 1e-12);
    expect_tuple_near(XYZ_from_Luv_Bruce(luv), xyz, 1e-12);

    const ColorTuple dark = {0.004, 0.005, 0.003, 1}; // the linear branch
    expect_tuple_near(XYZ_from_Luv(Luv_from_XYZ(dark)), dark, 1e-12);
    expect_tuple_near(XYZ_from_Luv_Bruce(Luv_from_XYZ(dark)), dark, 1e-12);

    expect_tuple_near(Luv_from_XYZ({0, 0, 0, 1}), {0, 0, 0, 1}, 0);
    // The inverse divides by L, so zero lightness has no usable quotient; this form returns black
    // instead, and does the same for NaN.
    expect_tuple_near(XYZ_from_Luv({0, 5, 5, 1}), {0, 0, 0, 1}, 0);
    expect_tuple_near(XYZ_from_Luv({NAN, 5, 5, 1}), {0, 0, 0, 1}, 0);
    EXPECT_TRUE(std::isnan(XYZ_from_Luv_Bruce({0, 5, 5, 1}).c1)); // no guard
    // Far outside the gamut the plain inverse clamps X and Z at 0.
    const ColorTuple clamped = XYZ_from_Luv({50, -400, 0, 1});
    EXPECT_EQ(clamped.c1, 0);
}

TEST(CIELUV, CylindricalForms)
{
    // Chosen for round results: chroma is √(900 + 1600) = 50 and saturation is chroma over
    // lightness, 50 / 50 = 1.
    const ColorTuple luv = {50, -30, 40, 1};
    EXPECT_EQ(chroma_Luv(luv), 50);
    EXPECT_EQ(saturationCorrelate_Luv(luv), 1);

    const ColorTuple lch = LCHuv_from_Luv(luv);
    EXPECT_EQ(lch.c2, 50);
    EXPECT_EQ(lch.c3, std::atan2(40, -30));
    expect_tuple_near(Luv_from_LCHuv(lch), luv, 1e-12);
    EXPECT_EQ(saturationCorrelate_LCH(lch), 1);
    // A negative zero v with negative u gives −π, the std::atan2 convention.
    EXPECT_EQ(LCHuv_from_Luv({50, -1, -0.0, 1}).c3, -kPi);

    const ColorTuple lsh = LSHuv_from_Luv(luv);
    EXPECT_EQ(lsh.c2, 1);
    EXPECT_EQ(lsh.c3, fast_atan2(40, -30));
    // The input hue comes from std::atan2, not from lsh, whose fast hue would miss the 1e-12
    // tolerance.
    expect_tuple_near(Luv_from_LSHuv({50, 1, std::atan2(40, -30), 1}), luv, 1e-12);
    EXPECT_TRUE(std::isinf(saturationCorrelate_Luv({0, 3, 4, 1})));
}

TEST(LChBlend, ThreeModes)
{
    const ColorTuple c1 = {50, 30, 0.2, 1}, c2 = {70, 10, 6.0, 0};
    struct Case { int32_t mode; double t; ColorTuple expected; };
    // Through grey, chroma runs from 30 down to −10: 30 − 40 · 0.5 = 10 with the first hue, and 0
    // at t = 0.75 with the second. On the shorter arc the hue step is 5.8 − 2π = −0.483185, so
    // halfway is 0.2 − 0.241593 = −0.041593, left unwrapped.
    const Case cases[] = {
        {kLChBlendThroughGrey, 0.5, {60, 10, 0.2, 0.5}},
        {kLChBlendThroughGrey, 0.75, {65, 0, 6.0, 0.25}},
        {kLChBlendShorterArc, 0.5, {60, 20, -0.041593, 0.5}}, // through hue 0
        {kLChBlendShorterArc, 1, {70, 10, 6.0 - kTwoPi, 0}},
        {7, 1, {70, 10, 6.0 - kTwoPi, 0}}, // any other mode: the shorter arc
        {kLChBlendThroughPlane, 0, {50, 30, 0.191804, 1}}, // hue recomputed by fast_atan2
    };
    for (const Case& c : cases) {
        const ColorTuple blended = LCh_blend(c.mode, c1, c2, c.t);
        EXPECT_NEAR(blended.c1, c.expected.c1, 1e-12) << c.mode << " " << c.t;
        EXPECT_NEAR(blended.c2, c.expected.c2, 1e-12) << c.mode << " " << c.t;
        EXPECT_NEAR(blended.c3, c.expected.c3, 1e-6) << c.mode << " " << c.t;
        EXPECT_NEAR(blended.alpha, c.expected.alpha, 1e-15) << c.mode << " " << c.t;
    }
    const ColorTuple greys = LCh_blend(kLChBlendThroughGrey, {50, 0, 1, 1}, {60, 0, 2, 1}, 0.3);
    EXPECT_EQ(greys.c2, 0);
    EXPECT_EQ(greys.c3, 2);
    // Hues many turns out are reduced without stepping through every turn.
    const double far = 1e12 * kTwoPi;
    EXPECT_NEAR(LCh_blend(kLChBlendShorterArc, {50, 1, far, 1}, {50, 1, 0.5, 1}, 1).c3, far, kPi);
}

TEST(RGBThroughMatrix, LChabAndLChuvRoundTripsAreApproximate)
{
    Matrix3x3 toXYZ, toRGB;
    RGB_to_XYZ_matrix_for_colorspace_chromaticities(toXYZ, &gColorSpaceChromaticities_sRGB);
    XYZ_to_RGB_matrix_for_colorspace_chromaticities(toRGB, &gColorSpaceChromaticities_sRGB);
    const ColorTuple rgb = {0.2, 0.5, 0.7, 0.9};

    const ColorTuple lchab = LChab_from_rgb_using_matrix(toXYZ, rgb);
    EXPECT_EQ(lchab.c3, LCHab_from_Lab(Lab_from_XYZ(XYZ_from_RGB_using_matrix(toXYZ, rgb))).c3);
    const ColorTuple backab = rgb_from_LCHab_using_matrix(toRGB, lchab);
    // Bounded on both sides: the error must stay small, yet must exist, so swapping in an exact
    // hue would fail here.
    EXPECT_NEAR(backab.c1, rgb.c1, 0.02); // the approximate hue moves it
    EXPECT_GT(std::fabs(backab.c1 - rgb.c1), 1e-6);
    EXPECT_EQ(backab.alpha, 0.9);

    const ColorTuple lchuv = LChuv_from_rgb_using_matrix(toXYZ, rgb);
    const ColorTuple backuv = rgb_from_LCHuv_using_matrix(toRGB, lchuv);
    EXPECT_NEAR(backuv.c1, rgb.c1, 1e-12); // atan2 hue: exact up to rounding
    EXPECT_NEAR(backuv.c3, rgb.c3, 1e-12);

    // This colour is outside sRGB, so red is clamped to 1, as is the alpha of 2.
    const ColorTuple outside = rgb_from_LCHab_using_matrix(toRGB, {50, 150, 0.5, 2});
    EXPECT_EQ(outside.c1, 1);
    EXPECT_EQ(outside.alpha, 1);
}

} // namespace

/*
 * Checks the conversions between RGB and three hue-based models, HSB, HSL and HCL, and the
 * blending of two HCL colours. Hues count in turns, so 1/3 is green and 2/3 is blue. Fixed figures
 * pin the forward conversions, then the backward ones, and a grid of colours runs through both
 * directions. The blend tests feed pairs of HCL tuples to hcl_blend and compare hue and chroma
 * with tabulated figures, luma and alpha with plain linear interpolation.
 */
#include "color/CylindricalRGB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Compares the three colour channels and leaves alpha to the caller. A tolerance of 0 demands
// equal values, and a NaN channel fails at any tolerance.
void expect_rgb(const ColorTuple& actual, double r, double g, double b, double tolerance)
{
    EXPECT_NEAR(actual.c1, r, tolerance);
    EXPECT_NEAR(actual.c2, g, tolerance);
    EXPECT_NEAR(actual.c3, b, tolerance);
}

// The weights add up to 1, so a grey has its own level as luma. The result is compared with
// EXPECT_EQ below, so the order of the terms matters: another order could round differently in the
// last bit.
double sRGB_luma(const ColorTuple& rgb) { return 0.212671 * rgb.c1 + 0.71516 * rgb.c2 + 0.072169 * rgb.c3; }

HCLTuple hcl(double hue, double chroma, double luma, double alpha = 1)
{
    return {hue, chroma, 0, luma, alpha};
}

TEST(HueFromRGB, EachModelOfTheFigures)
{
    struct Case {
        ColorTuple rgb;
        double hue, hsbSaturation, brightness, hslSaturation, lightness, chroma, hclSaturation;
    };
    // In the first row blue is largest and the chroma is 0.6 - 0.2 = 0.4, so the hue is (4 + (0.2
    // - 0.4) / 0.4) / 6 = 7/12. HSB saturation is 0.4 / 0.6, HSL saturation 0.4 / (1 - |2 * 0.4 -
    // 1|) = 0.5. Greys have no chroma; their hue and saturations must come out as 0, not as NaN
    // from 0/0.
    const Case cases[] = {
        {{0.2, 0.4, 0.6, 0.25}, 7.0 / 12, 2.0 / 3, 0.6, 0.5, 0.4, 0.4, 2.0 / 3},
        {{0.3, 0.3, 0.3, 0.25}, 0, 0, 0.3, 0, 0.3, 0, 0},
        {{1, 1, 1, 0.25}, 0, 0, 1, 0, 1, 0, 0},
        {{1, 0, 0, 0.25}, 1, 1, 1, 1, 0.5, 1, 1}, // red is hue 1, not 0
        {{1, 1, 0, 0.25}, 1.0 / 6, 1, 1, 1, 0.5, 1, 1},
        {{0, 1, 0, 0.25}, 1.0 / 3, 1, 1, 1, 0.5, 1, 1},
        {{0, 0.5, 0.5, 0.25}, 0.5, 1, 0.5, 1, 0.25, 0.5, 1},
        {{0, 0, 1, 0.25}, 2.0 / 3, 1, 1, 1, 0.5, 1, 1},
        {{0.8, 0.2, 0.8, 0.25}, 5.0 / 6, 0.75, 0.8, 0.6, 0.5, 0.6, 0.75},
        {{0.9, 0.1, 0.3, 0.25}, 23.0 / 24, 8.0 / 9, 0.9, 0.8, 0.5, 0.8, 8.0 / 9},
    };
    for (const Case& c : cases) {
        const ColorTuple hsb = hsb_from_rgb(c.rgb);
        EXPECT_NEAR(hsb.c1, c.hue, 1e-15) << c.rgb.c1 << " " << c.rgb.c2 << " " << c.rgb.c3;
        EXPECT_NEAR(hsb.c2, c.hsbSaturation, 1e-15);
        EXPECT_EQ(hsb.c3, c.brightness);
        EXPECT_EQ(hsb.alpha, 0.25);

        const ColorTuple hsl = hsl_from_rgb(c.rgb);
        EXPECT_EQ(hsl.c1, hsb.c1);
        EXPECT_NEAR(hsl.c2, c.hslSaturation, 1e-15);
        EXPECT_NEAR(hsl.c3, c.lightness, 1e-15);
        EXPECT_EQ(hsl.alpha, 0.25);

        const HCLTuple h = hcl_from_rgb(c.rgb);
        EXPECT_EQ(h.hue, hsb.c1);
        EXPECT_NEAR(h.chroma, c.chroma, 1e-15);
        EXPECT_NEAR(h.saturation, c.hclSaturation, 1e-15);
        EXPECT_EQ(h.luma, sRGB_luma(c.rgb));
        EXPECT_EQ(h.alpha, 0.25);
    }
    // A literal figure, independent of the helper's weights: 0.0425342 + 0.286064 + 0.0433014.
    EXPECT_NEAR(hcl_from_rgb({0.2, 0.4, 0.6, 1}).luma, 0.3718996, 1e-15);
}

TEST(RGBFromHue, FiguresAndHuesOutsideTheFirstTurn)
{
    expect_rgb(rgb_from_hsb({7.0 / 12, 2.0 / 3, 0.6, 1}), 0.2, 0.4, 0.6, 1e-15);
    expect_rgb(rgb_from_hsl({7.0 / 12, 0.5, 0.4, 1}), 0.2, 0.4, 0.6, 1e-15);
    expect_rgb(rgb_from_hcl({7.0 / 12, 0.4, 2.0 / 3, 0.3718996, 1}), 0.2, 0.4, 0.6, 1e-12);

    struct Case { double hue, r, g, b; };
    // Hues are taken modulo one turn: -0.25 becomes 0.75, halfway from blue to magenta, hence
    // (0.5, 0, 1).
    const Case cases[] = {
        {1, 1, 0, 0},         // one turn reduces to 0
        {-0.25, 0.5, 0, 1},
        {2.5, 0, 1, 1},
        {100.25, 0.5, 1, 0},  // as 0.25, by remainder rather than a hundred steps
        {-100.75, 0.5, 1, 0},
        {-1e-20, 1, 0, 0},    // lifted to exactly 1, then reduced: red, not black
        {1e300, 1, 0, 0},     // a whole number of turns
        {kInf, 0, 0, 0},      // no hue: no sector
        {-kInf, 0, 0, 0},
        {NAN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ColorTuple rgb = rgb_from_hsb({c.hue, 1, 1, 0.5});
        expect_rgb(rgb, c.r, c.g, c.b, 0);
        EXPECT_EQ(rgb.alpha, 0.5);
        // Saturation 1 at lightness 0.5 is the same pure colour as HSB at full saturation and
        // brightness, so both share the expected figures.
        const ColorTuple fromHsl = rgb_from_hsl({c.hue, 1, 0.5, 0.5});
        expect_rgb(fromHsl, c.r, c.g, c.b, 0);
    }
}

TEST(RGBFromHue, EveryModelSurvivesTheRoundTrip)
{
    for (int r = 0; r <= 8; ++r)
        for (int g = 0; g <= 8; ++g)
            for (int b = 0; b <= 8; ++b) {
                // Eighths are exact in binary, so the 729 starting colours carry no rounding of
                // their own. They include black, white and the greys, where the hue carries no
                // information.
                const ColorTuple rgb{r / 8.0, g / 8.0, b / 8.0, 0.5};
                SCOPED_TRACE(testing::Message() << rgb.c1 << " " << rgb.c2 << " " << rgb.c3);
                const ColorTuple fromHsb = rgb_from_hsb(hsb_from_rgb(rgb));
                expect_rgb(fromHsb, rgb.c1, rgb.c2, rgb.c3, 1e-6);
                EXPECT_EQ(fromHsb.alpha, 0.5);
                expect_rgb(rgb_from_hsl(hsl_from_rgb(rgb)), rgb.c1, rgb.c2, rgb.c3, 1e-6);
                expect_rgb(rgb_from_hcl(hcl_from_rgb(rgb)), rgb.c1, rgb.c2, rgb.c3, 1e-6);
            }
}

TEST(RGBFromHCL, ShrinksTheChromaToKeepTheLuma)
{
    struct Case { double luma, r, g, b; };
    // Full red at luma 0.9 would need a red channel of 1.687. Shrinking the chroma to (1 - 0.9) /
    // (1 - 0.212671) = 0.127012 brings red to 1 and leaves green and blue at 0.872988. At luma 0.1
    // the chroma becomes 0.1 / 0.212671 = 0.470210.
    const Case cases[] = {
        {0.9, 1, 0.872988, 0.872988}, // too light for full red: the largest channel is 1
        {0.1, 0.470210, 0, 0},        // too dark: the smallest channel is 0
        {0.212671, 1, 0, 0},          // exactly red's luma: nothing shrinks
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (double saturation : {0.0, 0.7}) { // never read
            const ColorTuple rgb = rgb_from_hcl({0, 1, saturation, c.luma, 0.3});
            expect_rgb(rgb, c.r, c.g, c.b, 1e-6);
            EXPECT_NEAR(sRGB_luma(rgb), c.luma, 1e-15);
            EXPECT_EQ(rgb.alpha, 0.3);
        }
    }
}

TEST(HCLBlend, EachModeOfHueAndChroma)
{
    struct Case { int32_t mode; HCLTuple from, to; double t, hue, chroma, tolerance; };
    // From 0.9 to 0.1 the shorter arc is +0.2, so halfway gives 1.0; the blended hue is not
    // reduced to one turn. Through grey, t runs along the sum of both chromas: with 0.6 and 0.2, t
    // = 0.9 covers 0.72, which is 0.12 past grey on the second hue. In the chroma plane the tuples
    // are points, so equal chromas a quarter turn apart meet at chroma 0.4 * sqrt(0.5).
    const Case cases[] = {
        // The shorter arc, and any mode other than 0 and 1 likewise.
        {kHCLBlendAlongShorterArc, hcl(0.9, 0.2, 0.1), hcl(0.1, 0.6, 0.5), 0.5, 1.0, 0.4, 1e-15}, // through red
        {kHCLBlendAlongShorterArc, hcl(0.1, 0.2, 0.1), hcl(0.9, 0.6, 0.5), 0.5, 0.0, 0.4, 1e-15},
        {7, hcl(0.9, 0.2, 0.1), hcl(0.1, 0.6, 0.5), 0.5, 1.0, 0.4, 1e-15},
        {-1, hcl(0.9, 0.2, 0.1), hcl(0.1, 0.6, 0.5), 0.25, 0.95, 0.3, 1e-15},
        {kHCLBlendAlongShorterArc, hcl(1.9, 0.2, 0.1), hcl(0.1, 0.6, 0.5), 0.5, 2.0, 0.4, 1e-15}, // from hue1 as given
        {kHCLBlendAlongShorterArc, hcl(0, 1, 0.1), hcl(0.5, 1, 0.5), 0.5, 0.25, 1, 0},          // half a turn: forward
        {kHCLBlendAlongShorterArc, hcl(0.5, 1, 0.1), hcl(0, 1, 0.5), 0.5, 0.75, 1, 0},

        // Through grey: the chroma of the first falls to 0, then the second's rises.
        {kHCLBlendThroughGrey, hcl(0.1, 0.6, 0.1), hcl(0.7, 0.2, 0.5), 0, 0.1, 0.6, 1e-15},
        {kHCLBlendThroughGrey, hcl(0.1, 0.6, 0.1), hcl(0.7, 0.2, 0.5), 0.5, 0.1, 0.2, 1e-15},
        {kHCLBlendThroughGrey, hcl(0.1, 0.6, 0.1), hcl(0.7, 0.2, 0.5), 0.75, 0.7, 0, 1e-15},
        {kHCLBlendThroughGrey, hcl(0.1, 0.6, 0.1), hcl(0.7, 0.2, 0.5), 0.9, 0.7, 0.12, 1e-15},
        {kHCLBlendThroughGrey, hcl(0.1, 0.6, 0.1), hcl(0.7, 0.2, 0.5), 1, 0.7, 0.2, 1e-15},
        {kHCLBlendThroughGrey, hcl(0.1, 0, 0.1), hcl(0.7, 0, 0.5), 0.25, 0.7, 0, 0}, // both grey: the second hue

        // Through the chroma plane, with the fast arc tangent's error in the hue.
        {kHCLBlendThroughChromaPlane, hcl(0, 1, 0.1), hcl(1.0 / 3, 1, 0.5), 0.5, 1.0 / 6, 0.5, 2e-3},
        {kHCLBlendThroughChromaPlane, hcl(0.9, 0.2, 0.1), hcl(0.1, 0.6, 0.5), 0, 0.9, 0.2, 2e-3},
        {kHCLBlendThroughChromaPlane, hcl(0.9, 0.2, 0.1), hcl(0.1, 0.6, 0.5), 1, 0.1, 0.6, 2e-3},
        {kHCLBlendThroughChromaPlane, hcl(0.75, 0.4, 0.1), hcl(-0.5, 0.4, 0.5), 0.5, 0.625, 0.4 * std::sqrt(0.5), 2e-3},
    };
    for (const Case& c : cases) {
        // The alphas of the table's tuples are replaced by 0.2 and 1, so that the blend of alpha
        // shows in the result.
        const HCLTuple from{c.from.hue, c.from.chroma, 0, c.from.luma, 0.2};
        const HCLTuple to{c.to.hue, c.to.chroma, 0, c.to.luma, 1};
        const HCLTuple blended = hcl_blend(c.mode, from, to, c.t);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " t " << c.t << " hues " << from.hue << " " << to.hue);
        EXPECT_NEAR(blended.hue, c.hue, c.tolerance);
        EXPECT_NEAR(blended.chroma, c.chroma, c.tolerance);
        EXPECT_EQ(blended.saturation, 0);
        EXPECT_NEAR(blended.luma, from.luma + (to.luma - from.luma) * c.t, 1e-15);
        EXPECT_NEAR(blended.alpha, 0.2 + 0.8 * c.t, 1e-15);
    }
}

TEST(HCLBlend, ThroughTheChromaPlaneCancelsOppositeHuesAndStaysInTheFirstTurn)
{
    // Equal chromas on opposite hues meet at the origin of the plane. The hue is meaningless there
    // and goes unchecked.
    const HCLTuple middle = hcl_blend(kHCLBlendThroughChromaPlane, hcl(0, 1, 0.5), hcl(0.5, 1, 0.5), 0.5);
    EXPECT_NEAR(middle.chroma, 0, 1e-15);
    for (int i = 0; i <= 20; ++i) {
        const double hue = i / 20.0;
        const HCLTuple h = hcl_blend(kHCLBlendThroughChromaPlane, hcl(hue, 0.5, 0.5), hcl(hue, 0.5, 0.5), 0.3);
        EXPECT_GE(h.hue, 0) << hue;
        EXPECT_LE(h.hue, 1) << hue;
        EXPECT_NEAR(h.chroma, 0.5, 1e-15);
    }
}

TEST(HCLBlend, EndsOnHugeAndInfiniteHues)
{
    const double hues[] = {1e300, -1e300, kInf, -kInf, NAN};
    // Subtracting 1 from 1e300 leaves it unchanged, so a reduction by single turns would hang
    // here. The luma does not depend on the hue and must still be halfway from 0.2 to 0.4.
    for (double hue : hues) {
        for (int32_t mode : {0, 1, 2}) {
            const HCLTuple blended = hcl_blend(mode, hcl(hue, 0.5, 0.2), hcl(0.25, 0.5, 0.4), 0.5);
            EXPECT_NEAR(blended.luma, 0.3, 1e-15) << hue << " mode " << mode;
        }
    }
    // Far out the hue still reduces to the right one.
    EXPECT_NEAR(hcl_blend(kHCLBlendAlongShorterArc, hcl(0.75, 0.5, 0.2), hcl(1e9 + 0.25, 0.5, 0.4), 0.5).hue,
                1.0, 1e-15);
}

} // namespace

/*
 * Checks in-place range repairs, transfer curves, gamma, alpha and integer encodings of RGB
 * colours, and the weights that give luminance, luma and lightness. Most functions overwrite the
 * colour they are handed, so the tests build a fresh one or keep a copy before each call.
 * Encodings and curves are checked against fixed figures at their thresholds and then sent there
 * and back. Two byte encodings exist and differ: one rounds to the nearest of 255 steps, the
 * packed pixel sorts into 256 equal bins.
 */
#include "color/RGBEncoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

ColorTuple rgb(double r, double g, double b, double alpha = 0.75) { return {r, g, b, alpha}; }

// The default tolerance of 0 demands equal values. NaN fails at any tolerance, which is why tests
// that expect it use std::isnan.
void expect_rgb(const ColorTuple& actual, double r, double g, double b, double tolerance = 0)
{
    EXPECT_NEAR(actual.c1, r, tolerance);
    EXPECT_NEAR(actual.c2, g, tolerance);
    EXPECT_NEAR(actual.c3, b, tolerance);
}

TEST(ClampToBlack, SnapsAHairOutOfRangeAndBlacksOutTheRest)
{
    constexpr double kStep = 1.0 / 65535;
    struct Case { double r, g, b, toR, toG, toB; };
    // A channel passes if v * 65535 + 0.5, cut to an integer, lies in 0..65535. For 1.000007 that
    // is 65535.96, cut to 65535, and the channel snaps to 1; 1.00001 reaches 65536 and the colour
    // turns black. Truncation toward zero makes the lower margin wider: -0.0000075 becomes 0.0085
    // and passes, -0.00003 becomes -1.47 and fails.
    const Case cases[] = {
        {1.000007, 0.5, 0.5, 1, 0.5, 0.5},
        {1.00001, 0.5, 0.5, 0, 0, 0},
        {-0.0000075, 0.2, 0.3, 0, 0.2, 0.3},
        {0.5, -0.00003, 0.3, 0, 0, 0},
        {0.3, 0.6, 1 + 0.49 * kStep, 0.3, 0.6, 1},
        {0.3, 0.6, 1 + 0.51 * kStep, 0, 0, 0},
        {0.3, -1.49 * kStep, 0.6, 0.3, 0, 0.6}, // truncation toward zero: 1.5 steps below 0
        {0.3, -1.51 * kStep, 0.6, 0, 0, 0},
        {0.2, 1.0 / 3, 1, 0.2, 1.0 / 3, 1},    // in range: not quantised
        {2, 0.5, 1.000007, 0, 0, 0},            // stops at the first failure
        {0.5, 1e12, 0.5, 0, 0, 0},              // beyond 32 bits
        {-kInf, 0.5, 0.5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ColorTuple colour = rgb(c.r, c.g, c.b, 0.75);
        rgb_clamp_to_black(&colour);
        expect_rgb(colour, c.toR, c.toG, c.toB);
        EXPECT_EQ(colour.alpha, 0.75);
    }

    // NaN does not count as a failure: it stays in place, and green is still snapped to 1 instead
    // of being blacked out. Alpha is left alone even at -3.
    ColorTuple withNaN = rgb(NAN, 1.000007, 0.5, -3);
    rgb_clamp_to_black(&withNaN);
    EXPECT_TRUE(std::isnan(withNaN.c1));
    EXPECT_EQ(withNaN.c2, 1);
    EXPECT_EQ(withNaN.alpha, -3);
}

TEST(Gamut, ClampScaleAndSaturate)
{
    // Clamping to the gamut limits alpha too, unlike the scaling below, which leaves an alpha of 3
    // as it is.
    ColorTuple clamped = rgb(1.2, -0.1, 0.5, 1.5);
    rgb_clamp_to_gamut(&clamped);
    expect_rgb(clamped, 1, 0, 0.5);
    EXPECT_EQ(clamped.alpha, 1);

    struct Case { double r, g, b, toR, toG, toB; };
    // The range to map starts as 0 to 1 and widens to take in the channels. In the first row it
    // becomes -0.5 to 1.5, so 0.5 maps to (0.5 + 0.5) / 2 = 0.5. One factor for all channels keeps
    // their order and relative spacing.
    const Case scaled[] = {
        {1.5, 0.5, -0.5, 1, 0.5, 0},
        {0.2, 0.4, 0.6, 0.2, 0.4, 0.6},    // in gamut: unchanged
        {0.5, 2, 0.25, 0.25, 1, 0.125},    // only one bound out: the other stays at 0
        {-1, 0.5, 0, 0, 0.75, 0.5},
    };
    for (const Case& c : scaled) {
        ColorTuple colour = rgb(c.r, c.g, c.b, 3);
        rgb_scale_to_gamut(&colour);
        expect_rgb(colour, c.toR, c.toG, c.toB, 1e-15);
        EXPECT_EQ(colour.alpha, 3);
    }

    // Saturating stretches the smallest channel to 0 and the largest to 1, so 0.4 becomes 0.2 /
    // 0.4 = 0.5. A grey has no spread and ends as 0/0 in all three channels.
    ColorTuple saturated = rgb(0.2, 0.4, 0.6);
    rgb_saturate(&saturated);
    expect_rgb(saturated, 0, 0.5, 1, 1e-15);
    ColorTuple grey = rgb(0.3, 0.3, 0.3);
    rgb_saturate(&grey);
    EXPECT_TRUE(std::isnan(grey.c1) && std::isnan(grey.c2) && std::isnan(grey.c3));
}

TEST(TransferFunctions, LinearBranchesIncludeTheirThresholds)
{
    // Sitting exactly on the threshold and comparing exactly shows which branch ran. A negative
    // value has to take the linear one, since a fractional power of a negative base is NaN.
    ColorTuple srgb = rgb(0.04045, 1, -0.5, 0.3);
    rgb_sRGB_to_linear(&srgb);
    EXPECT_EQ(srgb.c1, 0.04045 / 12.92);
    EXPECT_NEAR(srgb.c2, 1, 1e-15);
    EXPECT_EQ(srgb.c3, -0.5 / 12.92); // negative values take the linear branch
    EXPECT_EQ(srgb.alpha, 0.3);

    ColorTuple linear = rgb(1, 0.0031308, -0.5, 0.3);
    rgb_linear_to_sRGB(&linear);
    EXPECT_NEAR(linear.c1, 1, 1e-15);
    // 0.0031308 * 12.92 = 0.040449936, a little short of 0.04045: the thresholds of the two
    // directions are not exact images of each other.
    EXPECT_NEAR(linear.c2, 0.040449936, 1e-15);
    EXPECT_EQ(linear.c3, -0.5 * 12.92);
    EXPECT_EQ(linear.alpha, 0.3);

    double v = 0.018;
    linear_to_E709(&v);
    EXPECT_NEAR(v, 0.081, 1e-16);
    v = 0.081;
    E709_to_linear(&v);
    EXPECT_NEAR(v, 0.018, 1e-16);
    v = 1;
    E709_to_linear(&v);
    EXPECT_NEAR(v, 1, 1e-15);
    v = -1;
    linear_to_E709(&v);
    EXPECT_EQ(v, -4.5);
}

TEST(TransferFunctions, ColourFormsMatchTheirInversesAndTheSingleValueForm)
{
    // v runs from -0.1 to 1 and 1 - v up to 1.1, so both branches, negative values and values
    // above 1 take part.
    for (int i = -2; i <= 20; ++i) {
        const double v = i / 20.0;
        ColorTuple colour = rgb(v, v / 2, 1 - v);
        const ColorTuple start = colour;
        rgb_sRGB_to_linear(&colour);
        rgb_linear_to_sRGB(&colour);
        expect_rgb(colour, start.c1, start.c2, start.c3, 1e-12);

        // Copied before the call below overwrites the colour. Both forms must then start from the
        // same bits to allow the exact comparison.
        double single = colour.c1;
        E709_to_linear(&single);
        rgb_Rec709_to_linear(&colour);
        EXPECT_EQ(colour.c1, single);
        rgb_linear_to_Rec709(&colour);
        expect_rgb(colour, start.c1, start.c2, start.c3, 1e-12);
        EXPECT_EQ(colour.alpha, start.alpha);
    }
}

TEST(Gamma, RaisesToGammaOrItsReciprocal)
{
    // Decoding a display gamma and encoding an image gamma both raise to gamma itself; their
    // opposites use 1 / gamma. With gamma 2, 0.25 becomes 0.0625 in the first group, and 0.0625
    // becomes 0.25 in the second.
    void (*const byGamma[])(ColorTuple*, double) = {rgb_display_gamma_to_linear, rgb_linear_to_image_gamma};
    void (*const byReciprocal[])(ColorTuple*, double) = {rgb_image_gamma_to_linear, rgb_linear_to_display_gamma};
    for (auto raise : byGamma) {
        ColorTuple colour = rgb(0.25, 0.5, 1, 0.4);
        raise(&colour, 2);
        expect_rgb(colour, 0.0625, 0.25, 1);
        EXPECT_EQ(colour.alpha, 0.4);
    }
    for (auto raise : byReciprocal) {
        ColorTuple colour = rgb(0.0625, 0.25, 1, 0.4);
        raise(&colour, 2);
        expect_rgb(colour, 0.25, 0.5, 1);
        EXPECT_EQ(colour.alpha, 0.4);
    }
    ColorTuple colour = rgb(0.1, 0.5, 0.9);
    rgb_image_gamma_to_linear(&colour, 2.2);
    rgb_linear_to_image_gamma(&colour, 2.2);
    expect_rgb(colour, 0.1, 0.5, 0.9, 1e-15);
}

TEST(Alpha, PremultipliesAndUnpremultipliesOnlyWhenOpaqueEnough)
{
    ColorTuple colour = rgb(0.8, 0.4, 0.2, 0.5);
    rgb_premultiply_alpha(&colour);
    expect_rgb(colour, 0.4, 0.2, 0.1);
    EXPECT_EQ(colour.alpha, 0.5);
    rgb_unpremultiply_alpha(&colour);
    expect_rgb(colour, 0.8, 0.4, 0.2);

    // Without a positive alpha the colour stays as it is, which avoids a division by 0.
    for (double alpha : {0.0, -0.5}) {
        ColorTuple transparent = rgb(0.8, 0.4, 0.2, alpha);
        rgb_unpremultiply_alpha(&transparent);
        expect_rgb(transparent, 0.8, 0.4, 0.2);
    }
}

TEST(Channels, RoundToBytesAndWordsAndWrapOutOfRangeValues)
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
    // Rounding adds 0.5, truncates and keeps the low 8 bits. -0.1 gives -25, which wraps to 231;
    // 1.2 gives 306, which wraps to 50. Callers who want saturation have to clamp first.
    rgb_float_to_chars(&r, &g, &b, &a, rgb(0.5, -0.1, 1.2, 1));
    EXPECT_EQ(r, 128);
    EXPECT_EQ(g, 231);
    EXPECT_EQ(b, 50);
    EXPECT_EQ(a, 255);
    rgb_float_to_chars(&r, &g, &b, nullptr, rgb(NAN, 1e12, -kInf, 0)); // beyond 32 bits: no trap
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);

    uint16_t r16 = 0, g16 = 0, b16 = 0, a16 = 0;
    rgb_float_to_shorts(&r16, &g16, &b16, &a16, rgb(0.5, -0.1, 1.2, 1));
    EXPECT_EQ(r16, 32768);
    EXPECT_EQ(g16, 58983);
    EXPECT_EQ(b16, 13106);
    EXPECT_EQ(a16, 65535);
    // With a null alpha pointer a16 keeps the 65535 of the previous call.
    rgb_float_to_shorts(&r16, &g16, &b16, nullptr, rgb(0, 1, 0.5, 0));
    EXPECT_EQ(g16, 65535);
    EXPECT_EQ(a16, 65535); // not written
}

TEST(Channels, EveryByteAndSampledWordsSurviveTheRoundTrip)
{
    for (int v = 0; v <= 255; ++v) {
        // 255 - v differs from v for any byte, so mixing up neighbouring channels shows.
        const auto byte = static_cast<uint8_t>(v), other = static_cast<uint8_t>(255 - v);
        const ColorTuple colour = rgb_float_from_chars(byte, other, byte, other);
        EXPECT_EQ(colour.c1, v / 255.0);
        EXPECT_EQ(colour.alpha, (255 - v) / 255.0);
        ColorTuple filled{};
        chars_to_rgb_float(byte, other, byte, other, &filled);
        EXPECT_EQ(filled.c2, colour.c2);
        EXPECT_EQ(filled.alpha, colour.alpha);

        uint8_t r = 0, g = 0, b = 0, a = 0;
        rgb_float_to_chars(&r, &g, &b, &a, colour);
        EXPECT_EQ(r, byte);
        EXPECT_EQ(g, other);
        EXPECT_EQ(a, other);

        // Alpha is the top byte, then blue, green and red. The bins return each byte: v / 255 *
        // 256 = v + v / 255 falls into bin v, and 255 lands on the closed top end.
        const uint32_t packed = 0x01000000u * other | 0x00010000u * byte | 0x00000100u * other | byte;
        EXPECT_EQ(rgb_char_from_rgb_float(rgb_float_from_rgb_char(packed)), packed);
    }
    // Steps of 257 end exactly on 65535, which is 255 * 257.
    for (int v = 0; v <= 65535; v += 257) {
        const auto word = static_cast<uint16_t>(v);
        const ColorTuple colour = rgb_float_from_shorts(word, 0, 65535, word);
        EXPECT_EQ(colour.c1, v / 65535.0);
        EXPECT_EQ(colour.c3, 1);
        ColorTuple filled{};
        shorts_to_rgb_float(word, 0, 65535, word, &filled);
        EXPECT_EQ(filled.alpha, colour.alpha);
        uint16_t r = 0, g = 0, b = 0, a = 0;
        rgb_float_to_shorts(&r, &g, &b, &a, colour);
        EXPECT_EQ(r, word);
        EXPECT_EQ(a, word);
    }
}

TEST(PackedPixel, RedInTheLowByteAndEqualBins)
{
    // 0.5 packs to 127 here, whereas rgb_float_to_chars rounds it to 128.
    EXPECT_EQ(rgb_char_from_rgb_float(rgb(1, 0.5, 0, 1)), 0xFF007FFFu);
    const ColorTuple unpacked = rgb_float_from_rgb_char(0xFF007FFFu);
    expect_rgb(unpacked, 1, 127 / 255.0, 0);
    EXPECT_EQ(unpacked.alpha, 1);
    EXPECT_EQ(rgb_float_from_rgb_char(0x40302010u).c3, 0x30 / 255.0);

    // 256 bins of a hair under 1/256, the top one closed at 1: k/256 itself still
    // falls into the bin below.
    EXPECT_EQ(rgb_char_from_rgb_float(rgb(2.0 / 256, 2.0 / 256 + 1e-15, 255.0 / 256 + 1e-15, 0)), 0x00FF0201u);
    // Out of range: truncated toward zero, red, green and blue keep their low bits,
    // alpha's upper bits fall off.
    EXPECT_EQ(rgb_char_from_rgb_float(rgb(1.5, -1.5 / 256, -0.5 / 256, 2)), 0xFF00FF7Fu);
    // Neither NaN nor infinity saturates; both pack as 0.
    EXPECT_EQ(rgb_char_from_rgb_float(rgb(NAN, 0, kInf, 1)), 0xFF000000u);
}

TEST(Weights, LuminanceAndLumaOfEachPrimary)
{
    struct Case { double (*weigh)(double, double, double); double red, green, blue; };
    // A primary on its own returns its bare weight, so exact comparison is possible. The SMPTE
    // 240M weights add up to 1.0001, and white therefore lands slightly above 1.
    const Case cases[] = {
        {luminance_from_linear_NTSC, 0.299, 0.5864, 0.1146},
        {luma_from_gamma_NTSC, 0.299, 0.5864, 0.1146},
        {luma_from_gamma_SMPTE_240M, 0.2124, 0.7011, 0.0866},
        {luminance_from_linear_sRGB, 0.212671, 0.71516, 0.072169},
        {luma_from_gamma_sRGB, 0.212671, 0.71516, 0.072169},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.weigh(1, 0, 0), c.red);
        EXPECT_EQ(c.weigh(0, 1, 0), c.green);
        EXPECT_EQ(c.weigh(0, 0, 1), c.blue);
        EXPECT_NEAR(c.weigh(0.5, 0.25, 2), 0.5 * c.red + 0.25 * c.green + 2 * c.blue, 1e-15);
    }
    EXPECT_NEAR(luma_from_gamma_NTSC(1, 1, 1), 1, 1e-15);
    EXPECT_NEAR(luma_from_gamma_SMPTE_240M(1, 1, 1), 1.0001, 1e-15);
    EXPECT_NEAR(luminance_from_linear_sRGB(1, 1, 1), 1, 1e-15);
}

TEST(Lightness, FiguresAndTheRoundTripAcrossBothBranches)
{
    EXPECT_NEAR(lightness_from_luminance(0.18, 1), 0.494961, 1e-6);
    EXPECT_NEAR(lightness_from_luminance(0.008, 1), 0.0722637, 1e-7);
    // The second argument is the luminance of white; the ratio of the two alone decides.
    EXPECT_EQ(lightness_from_luminance(18, 100), lightness_from_luminance(0.18, 1));
    EXPECT_NEAR(lightness_from_luminance(1, 1), 1, 1e-15);
    EXPECT_NEAR(luminance_from_lightness(0.494961), 0.18, 1e-6);
    EXPECT_EQ(luminance_from_lightness(0.05), 0.05 * 0.1107419712070875);
    EXPECT_NEAR(luminance_from_lightness(0.05), 0.005537, 1e-6);
    EXPECT_NEAR(luminance_from_lightness(1), 1, 1e-15);

    // The forward branches meet at ε, L = 0.08. The inverse's linear slope is
    // 1/9.03 rather than 100/κ, so its branches miss by 3e-6 there and the round
    // trip holds only on the cubic branch.
    constexpr double kEpsilon = 0.008856451679035631;
    EXPECT_NEAR(lightness_from_luminance(kEpsilon, 1), 0.08, 1e-12);
    EXPECT_NEAR(lightness_from_luminance(std::nextafter(kEpsilon, 1.0), 1), 0.08, 1e-12);
    EXPECT_NEAR(luminance_from_lightness(std::nextafter(0.08, 1.0)), kEpsilon, 1e-12);
    // Exactly 0.08 still takes the linear branch: 0.08 / 9.03 = 0.00885936, about 2.906e-6 above
    // ε.
    EXPECT_NEAR(luminance_from_lightness(0.08), kEpsilon + 2.906e-6, 1e-9);

    for (int i = 1; i <= 50; ++i) {
        // The smallest Y is 0.02, whose lightness of about 0.155 is well above 0.08, so the loop
        // stays on the cubic branch.
        const double Y = i / 50.0;
        EXPECT_NEAR(luminance_from_lightness(lightness_from_luminance(Y, 1)), Y, 1e-12) << Y;
    }
}

} // namespace

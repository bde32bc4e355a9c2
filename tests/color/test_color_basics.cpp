/*
 * Pins the scalar helpers under the colour code: quantizing, angle units, wrapping, signed angular
 * distance, fast arc tangents, interpolation and clamping. Much of it concerns edges, such as
 * which end of a range is included, what NaN, infinity and empty ranges give, and that huge inputs
 * finish. The arc tangents are checked as approximations, with error bounds from above and below,
 * and the single-precision one is also compared bit for bit with a step-by-step copy kept here.
 */
#include "color/ColorBasics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Quantize, SplitsTheUnitIntervalIntoEqualBinsWithoutClamping)
{
    struct Case { float v; uint8_t byte; uint16_t word; };
    // The scale is just under 256, so 0.5 gives 127 rather than 128. For bytes, 1.5 gives 383 and
    // 383 − 256 = 127; −0.5 gives −127, stored as 256 − 127 = 129.
    const Case cases[] = {
        {0.0f, 0, 0},
        {0.5f, 127, 32767},
        {1.0f, 255, 65535},
        {1.0f / 255.0f, 1, 257},
        {1.5f, 127, 32767},   // not clamped: the low bits of 383 and 98303
        {-0.5f, 129, 32769},  // truncated toward zero, then the low bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quantized_char_from_normalized_float(c.v), c.byte) << c.v;
        EXPECT_EQ(quantized_short_from_normalized_float(c.v), c.word) << c.v;
    }
}

TEST(Quantize, ValuesBeyondThe32BitRangeDoNotTrap)
{
    // C++ leaves a float-to-integer conversion undefined when the value does not fit, so NaN and
    // 1e30 need a settled answer, here 0.
    EXPECT_EQ(quantized_char_from_normalized_float(NAN), 0);
    EXPECT_EQ(quantized_short_from_normalized_float(1e30f), 0);
}

TEST(AngleUnits, ConvertAndLiftOnlyNegativeAnglesIntoTheFirstTurn)
{
    EXPECT_DOUBLE_EQ(radians_from_degrees(180), kPi);
    EXPECT_DOUBLE_EQ(degrees_from_radians(kPi / 2), 90);
    EXPECT_DOUBLE_EQ(radians_from_normalized(0.25), kPi / 2);
    EXPECT_DOUBLE_EQ(degrees_from_normalized(0.75), 270);
    // −90 / 360 = −0.25 is lifted by whole turns to 0.75, while 450 / 360 = 1.25 is left above 1.
    EXPECT_DOUBLE_EQ(normalized_from_degrees(-90), 0.75);
    EXPECT_DOUBLE_EQ(normalized_from_degrees(450), 1.25);
    EXPECT_NEAR(normalized_from_radians(7), 1.114085, 1e-6);
    EXPECT_DOUBLE_EQ(normalized_from_radians(-kPi), 0.5);
    // The centre 0.5 with tolerance 0.5 accepts anything from 0 to 1. The exact value means
    // nothing at this size.
    EXPECT_NEAR(normalized_from_degrees(-1e300), 0.5, 0.5); // ends, somewhere in the first turn
    EXPECT_TRUE(std::isnan(normalized_from_degrees(-kInf)));
}

TEST(AngularDistance, IsTheSignedShortWayRound)
{
    struct Case { double a, b, period, expected; };
    // The result leads from a to b: 350 to 10 is −340 + 360 = 20, and −350 to 730 is 1080, three
    // whole turns, so 0.
    const Case cases[] = {
        {0.1, 6.2, kTwoPi, 6.1 - kTwoPi},
        {0, kPi, kTwoPi, kPi},
        {kPi, 0, kTwoPi, kPi}, // exactly half a period is positive
        {350, 10, 360, 20},
        {10, 350, 360, -20},
        {-350, 730, 360, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(angular_distance(c.a, c.b, c.period), c.expected, 1e-12) << c.a << " " << c.b;
    EXPECT_NEAR(angular_distance(0.1, 6.2, kTwoPi), -0.1832, 1e-4);
}

TEST(AngularDistance, EndsOnBadPeriodsAndHugeValues)
{
    EXPECT_TRUE(std::isnan(angular_distance(1, 2, 0)));
    EXPECT_TRUE(std::isnan(angular_distance(1, 2, -360)));
    EXPECT_TRUE(std::isnan(angular_distance(kInf, 2, 360)));
    EXPECT_TRUE(std::isnan(angular_distance(1, NAN, 360)));

    // At 1e300 subtracting 360 changes nothing, so a loop of single steps would not end. The
    // bounds show the range: open at −180, closed at 180.
    const double d = angular_distance(1e300, -1e300, 360);
    EXPECT_GT(d, -180);
    EXPECT_LE(d, 180);
    // Far values agree with their in-range equivalents.
    EXPECT_NEAR(angular_distance(360.0 * 1e6 + 10, 350, 360), -20, 1e-6);
}

TEST(AngleBetween3Points, IsCounterClockwiseFromTheSecondRayToTheFirst)
{
    // The vertex comes first, then a point on each ray. Here the rays point to 90° and 0°, and 90
    // − 0 is positive; swapping them flips the sign.
    EXPECT_DOUBLE_EQ(angle_between_3_points(0, 0, 0, 1, 1, 0), kPi / 2);
    EXPECT_DOUBLE_EQ(angle_between_3_points(0, 0, 1, 0, 0, 1), -kPi / 2);
    EXPECT_DOUBLE_EQ(angle_between_3_points(1, 1, 0, 1, 2, 1), kPi);
    EXPECT_DOUBLE_EQ(angle_between_3_points(1, 1, 3, 3, 2, 2), 0);
}

TEST(FastAtan2, HasItsPublishedValues)
{
    EXPECT_NEAR(fast_atan2(1, 1), kPi / 4, 1e-10);
    // The origin gives r = −1, so −0.1963 + 0.9817 + π/4 = 1.570798, not 0. On the positive x axis
    // r is 1 and the same polynomial leaves −1.8e-6.
    EXPECT_EQ(fast_atan2(0, 0), 1.5707981633974484);
    EXPECT_NEAR(fast_atan2(-1, -1), -3 * kPi / 4, 1e-10);
    EXPECT_NEAR(fast_atan2(0, 1), -1.8e-6, 1e-7);
    EXPECT_NEAR(fast_atan2(0, -1), 3.1415945, 1e-7);
    EXPECT_GT(fast_atan2(-0.0, -1), 0); // −0 counts as not negative

    EXPECT_NEAR(fast_atan2f(1, 1), kPi / 4, 1e-6);
    EXPECT_NEAR(fast_atan2f(-1, -1), -3 * kPi / 4, 1e-6);
    EXPECT_NEAR(fast_atan2f(0, 0), 1.5707982f, 1e-6);
}

// The single-precision form step by step, with the constants as floats:
// 0.1963, 0.9817, π/4 = 0.7853981852531433 and 3π/4 = 2.356194496154785.
float fast_atan2f_in_single_steps(float y, float x)
{
    // The offset is added in double and rounded to float once. It keeps the denominator above zero
    // when x and y are both 0.
    const float ay = static_cast<float>(static_cast<double>(std::fabs(y)) + 1e-10);
    float angle;
    if (x >= 0.0f) {
        const float r = (x - ay) / (x + ay);
        angle = 0.1963f * r * r * r - 0.9817f * r + 0.7853981852531433f;
    } else {
        const float r = (x + ay) / (ay - x);
        angle = 0.1963f * r * r * r - 0.9817f * r + 2.356194496154785f;
    }
    // The sign comes from a comparison, so y = −0 keeps the positive angle, unlike std::atan2.
    return y < 0.0f ? -angle : angle;
}

TEST(FastAtan2, SinglePrecisionFormIsBitForBitItsSteps)
{
    EXPECT_EQ(static_cast<double>(static_cast<float>(kPi / 4)), 0.7853981852531433);
    EXPECT_EQ(static_cast<double>(static_cast<float>(3 * kPi / 4)), 2.356194496154785);
    struct Case { float y, x; };
    const Case cases[] = {
        {0, 0}, {-0.0f, -1}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {1e-12f, 0},
        {30, 20}, {-82.75f, 0}, {2.26f, -0.03f}, {-79.78f, 2.68f}, {7.46f, -0.67f}, {1e30f, -1e-30f},
    };
    for (const Case& c : cases) {
        const float expected = fast_atan2f_in_single_steps(c.y, c.x);
        // EXPECT_EQ treats 0 and −0 as equal, so the sign bit needs its own check.
        EXPECT_EQ(std::signbit(fast_atan2f(c.y, c.x)), std::signbit(expected)) << c.y << ", " << c.x;
        EXPECT_EQ(fast_atan2f(c.y, c.x), expected) << c.y << ", " << c.x;
    }
    // Not the double form rounded: the float constants and steps show.
    EXPECT_NE(fast_atan2f(0, 1), static_cast<float>(fast_atan2(0, 1)));
    EXPECT_NE(fast_atan2f(30, 20), static_cast<float>(fast_atan2(30, 20)));
}

// The approximations are the contract: close to atan2, but visibly not atan2.
TEST(FastAtan2, StaysWithinItsErrorBoundAroundTheCircle)
{
    double worst = 0, worstf = 0, worstHastings = 0;
    // One full turn in whole degrees at radius 3, starting at −179 because −180 is the same
    // direction as 180.
    for (int degree = -179; degree <= 180; ++degree) {
        const double angle = degree * kPi / 180;
        const double y = 3 * std::sin(angle), x = 3 * std::cos(angle);
        const double exact = std::atan2(y, x);
        worst = std::max(worst, std::fabs(fast_atan2(y, x) - exact));
        worstf = std::max(worstf, std::fabs(fast_atan2f(float(y), float(x)) - exact));
        const double h = fast_atan2_Hastings(y, x);
        // Near ±π two close angles can have opposite signs and differ by almost 2π, so the
        // distance is taken round the circle.
        worstHastings = std::max(worstHastings, std::fabs(angular_distance(exact, h, kTwoPi)));
    }
    EXPECT_LT(worst, 0.0102);
    // The lower bound fails if the approximation is replaced by a precise arc tangent, which would
    // change results elsewhere in these tests.
    EXPECT_GT(worst, 0.009);
    EXPECT_LT(worstf, 0.0102);
    EXPECT_LT(worstHastings, 0.005);
    EXPECT_GT(worstHastings, 0.001);
}

TEST(FastAtan2Hastings, HandlesTheAxes)
{
    // Unlike fast_atan2, this form gives exactly 0 at the origin and exactly ±π/2 on the y axis.
    EXPECT_EQ(fast_atan2_Hastings(0, 0), 0);
    EXPECT_EQ(fast_atan2_Hastings(-1, 0), -kPi / 2);
    EXPECT_EQ(fast_atan2_Hastings(2, 0), kPi / 2);
    EXPECT_NEAR(fast_atan2_Hastings(1, -1), 3 * kPi / 4, 0.005);
    EXPECT_NEAR(fast_atan2_Hastings(-1, -1), -3 * kPi / 4, 0.005);
}

TEST(Wrap, ReducesIntoTheRange)
{
    EXPECT_DOUBLE_EQ(wrap(370, 0, 360), 10);
    EXPECT_DOUBLE_EQ(wrap(-10, 0, 360), 350);
    EXPECT_DOUBLE_EQ(wrap(5, 10, 10), 5); // empty range
    EXPECT_DOUBLE_EQ(wrap(5, 10, 0), 5);  // reversed range
    // wrap2 takes its bounds in either order, whereas wrap returns the value unchanged for a
    // reversed range. For an empty range wrap2 gives the bound, 3, and wrap the value. The upper
    // end is excluded: 720 becomes 0.
    EXPECT_DOUBLE_EQ(wrap2(-30, 360, 0), 330);
    EXPECT_DOUBLE_EQ(wrap2(-30, 0, 360), 330);
    EXPECT_DOUBLE_EQ(wrap2(7, 3, 3), 3);
    EXPECT_DOUBLE_EQ(wrap2(720, 0, 360), 0);
}

TEST(Wrap, EndsOnValuesTooLargeToStepThrough)
{
    const double far = wrap2(1e300, 0, 360);
    EXPECT_GE(far, 0);
    EXPECT_LT(far, 360);
    EXPECT_TRUE(std::isnan(wrap2(kInf, 0, 360)));
    EXPECT_TRUE(std::isnan(wrap2(-kInf, 0, 360)));
    EXPECT_NEAR(wrap2(-360.0 * 1e8 - 30, 0, 360), 330, 1e-5);
    const double w = wrap(1e300, 0, 360); // beyond 2³¹ periods: still a number
    EXPECT_FALSE(std::isnan(w));
}

TEST(Wrap, FixedRangesUseFloor)
{
    // −1e-14 + 360 rounds to 360, since doubles there are about 5.7e-14 apart. Callers may
    // therefore see the upper end.
    EXPECT_EQ(wrap360(-1e-14), 360); // rounding, as the formula has it
    EXPECT_EQ(wrap360(725), 5);
    // The range is closed at −180 and open at 180, the reverse of angular_distance.
    EXPECT_EQ(wrapPosNeg180(180), -180);
    EXPECT_EQ(wrapPosNeg180(-181), 179);
    EXPECT_EQ(wrapZeroOne(-0.25), 0.75);
    EXPECT_DOUBLE_EQ(wrapPosNegPI(kPi), -kPi);
    EXPECT_DOUBLE_EQ(wrapTwoPI(-kPi / 2), 3 * kPi / 2);
}

TEST(Interpolation, RemapsAndBlendsWithoutClamping)
{
    EXPECT_DOUBLE_EQ(remap(5, 0, 10, 100, 200), 150);
    EXPECT_DOUBLE_EQ(remap(20, 0, 10, 100, 200), 300);
    // A source range of zero width divides by zero: 3 / 0 is infinite and 0 / 0 is NaN.
    EXPECT_TRUE(std::isinf(remap(5, 2, 2, 0, 1)));
    EXPECT_TRUE(std::isnan(remap(2, 2, 2, 0, 1)));
    EXPECT_DOUBLE_EQ(blend(10, 20, 0.25), 12.5);
    EXPECT_DOUBLE_EQ(blend(10, 20, 2), 30);
    EXPECT_FLOAT_EQ(blendf(10, 20, -1), 0);
}

TEST(Clamp, ChangesInPlaceAndLeavesNaN)
{
    struct Case { double in, out; };
    const Case cases[] = {{0.5, 0.5}, {-2, 0}, {3, 1}, {0, 0}, {1, 1}};
    for (const Case& c : cases) {
        double v = c.in;
        clamp(&v, 0, 1);
        EXPECT_EQ(v, c.out);
        float f = float(c.in);
        clampf(&f, 0, 1);
        EXPECT_EQ(f, float(c.out));
    }
    // Comparisons with NaN are false, so neither bound replaces it.
    double n = NAN;
    clamp(&n, 0, 1);
    EXPECT_TRUE(std::isnan(n));
    float nf = NAN;
    clampf(&nf, 0, 1);
    EXPECT_TRUE(std::isnan(nf));
}

TEST(ColorTuple, NamesLabComponentsInPlace)
{
    // Case matters in these names: A() is the second component, a() is alpha. They return
    // references, so assigning to B() writes c3.
    ColorTuple lab = {50, 20, -30, 1};
    EXPECT_EQ(lab.L(), 50);
    EXPECT_EQ(lab.A(), 20);
    EXPECT_EQ(lab.B(), -30);
    EXPECT_EQ(lab.a(), 1);
    lab.B() = 7;
    EXPECT_EQ(lab.c3, 7);
    // The layout is fixed at compile time: four doubles without padding, and in spectral_nm_e a
    // value at byte 8 of 16.
    static_assert(sizeof(ColorTuple) == 4 * sizeof(double));
    static_assert(sizeof(spectral_nm_e) == 16 && offsetof(spectral_nm_e, value) == 8);
}

} // namespace

#include "color/ColorBasics.h"

#include "color/Truncation.h"

#include <cmath>

namespace {

// The reductions below add or subtract a period one step at a time, which is
// what fixes their results for in-range values. A value many periods out first
// takes a floating remainder, and the steps are capped, so that neither a huge
// value (which adding the period does not change) nor an infinity loops.
constexpr double kPeriodsBeforeRemainder = 64;
constexpr int kMaxSteps = 2 * static_cast<int>(kPeriodsBeforeRemainder);

// while (lower > value) value += width
double lifted_to(double value, double lower, double width)
{
    if (lower - value > kPeriodsBeforeRemainder * width)
        value = lower + std::fmod(value - lower, width);
    for (int steps = 0; lower > value && steps < kMaxSteps; ++steps)
        value += width;
    return value;
}

// while (value >= upper) value -= width
double lowered_below(double value, double upper, double width)
{
    if (value - upper > kPeriodsBeforeRemainder * width)
        value = upper + std::fmod(value - upper, width);
    for (int steps = 0; value >= upper && steps < kMaxSteps; ++steps)
        value -= width;
    return value;
}

// floor(q) as a signed 32-bit integer; beyond that range the floor itself, which
// keeps wrapping sound where the integer conversion would be undefined.
double floor_as_int32(double q)
{
    const double f = std::floor(q);
    if (f >= -2147483648.0 && f < 2147483648.0)
        return static_cast<double>(static_cast<int32_t>(f));
    return f;
}

// atan2 ≈ 0.1963·r³ − 0.9817·r + π/4 (or 3π/4), r a rational function of x and
// |y|, in the precision of Real: constants and arithmetic in float for the
// single-precision form, the offset added to |y| in double for both.
template <typename Real>
Real fast_atan2_in(Real y, Real x)
{
    const Real ay = static_cast<Real>(static_cast<double>(std::fabs(y)) + 1e-10);
    Real angle;
    if (x >= Real(0)) {
        const Real r = (x - ay) / (x + ay);
        angle = Real(0.1963) * r * r * r - Real(0.9817) * r + Real(0.7853981633974483);
    } else {
        const Real r = (x + ay) / (ay - x);
        angle = Real(0.1963) * r * r * r - Real(0.9817) * r + Real(2.356194490192345);
    }
    return y < Real(0) ? -angle : angle;
}

template <typename Real>
void clamp_in_place(Real* p, Real lo, Real hi)
{
    if (lo > *p)
        *p = lo;
    else if (*p > hi)
        *p = hi;
}

} // namespace

uint8_t quantized_char_from_normalized_float(float v)
{
    constexpr float kMultiplier = 255.99998474121094f; // largest float below 256
    return static_cast<uint8_t>(truncated_to_int32(kMultiplier * v) & 0xFF);
}

uint16_t quantized_short_from_normalized_float(float v)
{
    constexpr float kMultiplier = 65535.99609375f; // largest float below 65536
    return static_cast<uint16_t>(truncated_to_int32(kMultiplier * v) & 0xFFFF);
}

double radians_from_degrees(double d) { return d * kPi / 180.0; }
double degrees_from_radians(double r) { return r * 180.0 / kPi; }
double radians_from_normalized(double n) { return n * kTwoPi; }
double degrees_from_normalized(double n) { return n * 360.0; }

// Only negative angles are lifted into the first turn; larger ones stay as they are.
double normalized_from_radians(double r) { return lifted_to(r, 0.0, kTwoPi) / kTwoPi; }
double normalized_from_degrees(double d) { return lifted_to(d, 0.0, 360.0) / 360.0; }

double angular_distance(double a, double b, double period)
{
    if (!(period > 0.0))
        return NAN;
    a = lowered_below(lifted_to(a, 0.0, period), period, period);
    b = lowered_below(lifted_to(b, 0.0, period), period, period);
    double d = b - a;
    if (d <= -period / 2.0)
        d += period;
    else if (d > period / 2.0)
        d -= period;
    return d;
}

double angle_between_3_points(double x0, double y0, double x1, double y1, double x2, double y2)
{
    const double ux = x1 - x0, uy = y1 - y0;
    const double wx = x2 - x0, wy = y2 - y0;
    return std::atan2(uy * wx - ux * wy, wx * ux + uy * wy);
}

float fast_atan2f(float y, float x) { return fast_atan2_in(y, x); }
double fast_atan2(double y, double x) { return fast_atan2_in(y, x); }

double fast_atan2_Hastings(double y, double x)
{
    constexpr double kHalfPi = 1.5707963267948966;
    if (x == 0.0) {
        if (y > 0.0)
            return kHalfPi;
        if (y < 0.0)
            return -kHalfPi;
        return y; // 0, or NaN passed on
    }
    const float z = static_cast<float>(y / x);
    if (std::fabs(z) < 1.0f) {
        const float a = z / (1.0f + 0.28f * z * z);
        if (x < 0.0)
            return y < 0.0 ? a - kPi : a + kPi;
        return a;
    }
    const float q = z / (z * z + 0.28f);
    const float a = static_cast<float>(kHalfPi - q);
    return y < 0.0 ? a - kPi : a;
}

double wrap(double value, double lo, double hi)
{
    const double w = hi - lo;
    if (!(w > 0.0))
        return value;
    return value - floor_as_int32((value - lo) / w) * w;
}

double wrap2(double value, double lo, double hi)
{
    const bool reversed = hi < lo;
    const double lower = reversed ? hi : lo;
    const double upper = reversed ? lo : hi;
    const double width = upper - lower;
    if (width == 0.0)
        return lower;
    return lowered_below(lifted_to(value, lower, width), upper, width);
}

double wrapPosNegPI(double a)
{
    const double t = a + kPi;
    return t - std::floor(t / kTwoPi) * kTwoPi - kPi;
}

double wrapTwoPI(double a) { return a - std::floor(a / kTwoPi) * kTwoPi; }

double wrapPosNeg180(double a)
{
    const double t = a + 180.0;
    return t - std::floor(t / 360.0) * 360.0 - 180.0;
}

double wrap360(double a) { return a - std::floor(a / 360.0) * 360.0; }
double wrapZeroOne(double a) { return a - std::floor(a); }

double remap(double v, double inLo, double inHi, double outLo, double outHi)
{
    return (v - inLo) / (inHi - inLo) * (outHi - outLo) + outLo;
}

float blendf(float a, float b, float t) { return a + (b - a) * t; }
double blend(double a, double b, double t) { return a + (b - a) * t; }

void clampf(float* p, float lo, float hi) { clamp_in_place(p, lo, hi); }
void clamp(double* p, double lo, double hi) { clamp_in_place(p, lo, hi); }

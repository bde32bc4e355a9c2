#include "color/CylindricalRGB.h"

#include "color/RGBEncoding.h"

#include <algorithm>
#include <cmath>

namespace {

double smallest_channel(const ColorTuple& rgb) { return std::min(std::min(rgb.c1, rgb.c2), rgb.c3); }
double largest_channel(const ColorTuple& rgb) { return std::max(std::max(rgb.c1, rgb.c2), rgb.c3); }

// Hue of a colour with chroma delta > 0 and smallest channel m. Ties go to the
// first matching test, so pure red takes the second and gets hue 1.
double hue_of(const ColorTuple& rgb, double m, double delta)
{
    double h;
    if (rgb.c1 == m)
        h = 3.0 - (rgb.c2 - rgb.c3) / delta;
    else if (rgb.c2 == m)
        h = 5.0 - (rgb.c3 - rgb.c1) / delta;
    else
        h = 1.0 - (rgb.c1 - rgb.c2) / delta;
    return h / 6.0;
}

// HCL's luma is the sRGB luminance weighting of the channels.
double luma_of(double r, double g, double b) { return luminance_from_linear_sRGB(r, g, b); }

// Whole turns are added while the hue is negative, then taken off while it is
// 1 or more. In that order a hue a hair below 0, which rounds up to exactly 1
// when lifted, still ends in [0, 1) rather than in no sector at all (black).
double hue_in_first_turn(double hue) { return wrap2(hue, 0.0, 1.0); }

// The fully saturated colour of a hue with chroma C, its smallest channel 0.
struct Sector {
    double r, g, b;
};

Sector sector_of(double hue, double C)
{
    const double H = 6.0 * hue_in_first_turn(hue);
    const double f = std::fmod(static_cast<float>(H), 2.0f); // in single precision
    const double X = C * (1.0 - std::fabs(f - 1.0));
    if (H >= 0.0 && H < 1.0)
        return {C, X, 0.0};
    if (H >= 1.0 && H < 2.0)
        return {X, C, 0.0};
    if (H >= 2.0 && H < 3.0)
        return {0.0, C, X};
    if (H >= 3.0 && H < 4.0)
        return {0.0, X, C};
    if (H >= 4.0 && H < 5.0)
        return {X, 0.0, C};
    if (H >= 5.0 && H < 6.0)
        return {C, 0.0, X};
    return {0.0, 0.0, 0.0}; // NaN
}

// What the blend modes differ in; luma and alpha are common to all.
struct HueChroma {
    double hue, chroma;
};

HueChroma blended_through_chroma_plane(const HCLTuple& c1, const HCLTuple& c2, double t)
{
    constexpr float kTwoPiFloat = 6.2831854820251465f;
    const double a1 = c1.chroma * std::cos(kTwoPi * c1.hue), b1 = c1.chroma * std::sin(kTwoPi * c1.hue);
    const double a2 = c2.chroma * std::cos(kTwoPi * c2.hue), b2 = c2.chroma * std::sin(kTwoPi * c2.hue);
    const double a = blend(a1, a2, t), b = blend(b1, b2, t);
    const float angle = std::fmod(static_cast<float>(fast_atan2(b, a) + kTwoPi), kTwoPiFloat);
    return {angle / kTwoPi, std::hypot(a, b)};
}

// The chroma falls linearly to 0 at the first hue and rises from 0 at the second.
HueChroma blended_through_grey(const HCLTuple& c1, const HCLTuple& c2, double t)
{
    const double S = c1.chroma + c2.chroma;
    if (c1.chroma / S > t)
        return {c1.hue, c1.chroma - S * t};
    return {c2.hue, c2.chroma - (1.0 - t) * S};
}

// The result's hue is not reduced: it may leave [0, 1) by up to half a turn.
HueChroma blended_along_shorter_arc(const HCLTuple& c1, const HCLTuple& c2, double t)
{
    double d = hue_in_first_turn(c2.hue) - hue_in_first_turn(c1.hue);
    if (d <= -0.5)
        d += 1.0;
    else if (d > 0.5)
        d -= 1.0;
    return {c1.hue + d * t, blend(c1.chroma, c2.chroma, t)};
}

} // namespace

ColorTuple hsb_from_rgb(ColorTuple rgb)
{
    const double m = smallest_channel(rgb), M = largest_channel(rgb);
    const double delta = M - m;
    if (delta == 0.0)
        return {0.0, 0.0, M, rgb.alpha};
    return {hue_of(rgb, m, delta), delta / M, M, rgb.alpha};
}

ColorTuple rgb_from_hsb(ColorTuple hsb)
{
    const double b = hsb.c3;
    const double C = hsb.c2 * b;
    const Sector s = sector_of(hsb.c1, C);
    return {s.r + b - C, s.g + b - C, s.b + b - C, hsb.alpha};
}

ColorTuple hsl_from_rgb(ColorTuple rgb)
{
    const double m = smallest_channel(rgb), M = largest_channel(rgb);
    const double delta = M - m;
    const double l = (m + M) / 2.0;
    if (delta == 0.0)
        return {0.0, 0.0, l, rgb.alpha};
    return {hue_of(rgb, m, delta), delta / (1.0 - std::fabs(2.0 * l - 1.0)), l, rgb.alpha};
}

ColorTuple rgb_from_hsl(ColorTuple hsl)
{
    const double l = hsl.c3;
    const double C = (1.0 - std::fabs(2.0 * l - 1.0)) * hsl.c2;
    const double m = l - C / 2.0;
    const Sector s = sector_of(hsl.c1, C);
    return {s.r + m, s.g + m, s.b + m, hsl.alpha};
}

HCLTuple hcl_from_rgb(ColorTuple rgb)
{
    const double m = smallest_channel(rgb), M = largest_channel(rgb);
    const double delta = M - m;
    const double luma = luma_of(rgb.c1, rgb.c2, rgb.c3);
    if (delta == 0.0)
        return {0.0, 0.0, 0.0, luma, rgb.alpha};
    return {hue_of(rgb, m, delta), delta, delta / M, luma, rgb.alpha};
}

ColorTuple rgb_from_hcl(HCLTuple hcl)
{
    const double C = hcl.chroma, luma = hcl.luma;
    const Sector s = sector_of(hcl.hue, C);
    double m = luma - luma_of(s.r, s.g, s.b);
    double k = 1.0;
    if (m < 0.0) { // a channel would be negative: less chroma, same luma
        k = luma / (luma - m);
        m = 0.0;
    } else if (m + C > 1.0) { // a channel would pass 1: less chroma, the largest at 1
        k = (1.0 - luma) / (m + C - luma);
        m = 1.0 - C * k;
    }
    return {s.r * k + m, s.g * k + m, s.b * k + m, hcl.alpha};
}

HCLTuple hcl_blend(int32_t mode, HCLTuple c1, HCLTuple c2, double t)
{
    HueChroma hc;
    if (mode == kHCLBlendThroughChromaPlane)
        hc = blended_through_chroma_plane(c1, c2, t);
    else if (mode == kHCLBlendThroughGrey)
        hc = blended_through_grey(c1, c2, t);
    else
        hc = blended_along_shorter_arc(c1, c2, t);
    return {hc.hue, hc.chroma, 0.0, blend(c1.luma, c2.luma, t), blend(c1.alpha, c2.alpha, t)};
}

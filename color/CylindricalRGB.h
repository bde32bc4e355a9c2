// Hue-based models of RGB: HSB (hue, saturation, brightness), HSL (hue,
// saturation, lightness) and HCL (hue, chroma, sRGB-weighted luma), and three
// ways of blending two HCL colours.
//
// Hue is a fraction of a turn: 0 red, 1/6 yellow, 1/3 green, 1/2 cyan, 2/3
// blue, 5/6 magenta. Pure red comes out of the forward conversions as hue 1; the
// inverse conversions accept any hue and reduce it into [0, 1). Alpha is copied.
#pragma once

#include "color/ColorBasics.h"

#include <cstdint>

struct HCLTuple {
    double hue;
    double chroma;     // max(r, g, b) - min(r, g, b)
    double saturation; // chroma / max(r, g, b), 0 for a grey; rgb_from_hcl ignores it
    double luma;       // 0.212671 r + 0.71516 g + 0.072169 b
    double alpha;
};

ColorTuple hsb_from_rgb(ColorTuple rgb);
ColorTuple rgb_from_hsb(ColorTuple hsb);
ColorTuple hsl_from_rgb(ColorTuple rgb);
ColorTuple rgb_from_hsl(ColorTuple hsl);
HCLTuple hcl_from_rgb(ColorTuple rgb);
// Keeps the luma: where the colour would leave [0, 1] the chroma shrinks instead.
ColorTuple rgb_from_hcl(HCLTuple hcl);

enum HCLBlendMode : int32_t {
    kHCLBlendThroughGrey = 0,        // chroma falls to 0 on the way from one hue to the other
    kHCLBlendThroughChromaPlane = 1, // straight across the plane of chroma and hue angle
    kHCLBlendAlongShorterArc = 2,    // hue the short way round; likewise any other mode
};

// From c1 at t = 0 to c2 at t = 1; luma and alpha always interpolate linearly.
// The result's saturation is 0: the blend computes none.
HCLTuple hcl_blend(int32_t mode, HCLTuple c1, HCLTuple c2, double t);

// CIE XYZ ↔ CIELAB and CIELUV, CIELUV's cylindrical forms, linear RGB ↔ LCh
// through a matrix, LCh blending, and the CIE constants κ and ε.
//
// The reference white is CIE D65, 2° (0.31271, 0.32902), Y = 1, except where a
// white is passed. Hue angles are in radians.
#pragma once

#include "color/ColorBasics.h"

#include <cstdint>

// κ, ε and κε as printed in the CIE standard, and as the exact ratios they stand
// for (24389/27, 216/24389, 8); the conversions use the exact ones.
inline constexpr double gCIEStandardActualK = 903.3;
inline constexpr double gCIEStandardActualE = 0.008856;
inline constexpr double gCIEStandardActualKE = gCIEStandardActualK * gCIEStandardActualE;
inline constexpr double gCIEStandardIntentK = 903.2962962962963;
inline constexpr double gCIEStandardIntentE = 0.008856451679035631;
inline constexpr double gCIEStandardIntentKE = 8.0;

ColorTuple Lab_from_XYZ(ColorTuple XYZ);
// Against the white's X, Y and Z (its alpha is unused), each above 0; a white
// measured to Y = 100 takes XYZ on that scale too.
ColorTuple Lab_from_XYZ_with_white(ColorTuple XYZ, ColorTuple white);
ColorTuple XYZ_from_Lab(ColorTuple Lab);
// The inverse of Lab_from_XYZ_with_white: XYZ on the white's scale.
ColorTuple XYZ_from_Lab_with_white(ColorTuple Lab, ColorTuple white);
ColorTuple Luv_from_XYZ(ColorTuple XYZ);
// (0, 0, 0) for L* ≤ 0; negative X or Z become 0.
ColorTuple XYZ_from_Luv(ColorTuple Luv);
// The same inverse by Bruce Lindbloom's rearrangement: no guard, no clamping.
ColorTuple XYZ_from_Luv_Bruce(ColorTuple Luv);

double chroma_Luv(ColorTuple Luv);
double saturationCorrelate_Luv(ColorTuple Luv);
// Hue from atan2, in [−π, π].
ColorTuple LCHuv_from_Luv(ColorTuple Luv);
ColorTuple Luv_from_LCHuv(ColorTuple LCh);
double saturationCorrelate_LCH(ColorTuple LCh);
// Hue from fast_atan2, like LCHab_from_Lab.
ColorTuple LSHuv_from_Luv(ColorTuple Luv);
ColorTuple Luv_from_LSHuv(ColorTuple LSh);

enum LChBlendMode : int32_t {
    kLChBlendThroughGrey = 0,
    kLChBlendThroughPlane = 1,
    kLChBlendShorterArc = 2, // also any other value
};
// From c1 at t = 0 to c2 at t = 1.
ColorTuple LCh_blend(int32_t mode, ColorTuple c1, ColorTuple c2, double t);

// Linear RGB; the RGB results are clamped to [0, 1], alpha included.
ColorTuple rgb_from_LCHab_using_matrix(const Matrix3x3& XYZ_to_RGB, ColorTuple LCh);
ColorTuple LChab_from_rgb_using_matrix(const Matrix3x3& RGB_to_XYZ, ColorTuple rgb);
ColorTuple rgb_from_LCHuv_using_matrix(const Matrix3x3& XYZ_to_RGB, ColorTuple LCh);
ColorTuple LChuv_from_rgb_using_matrix(const Matrix3x3& RGB_to_XYZ, ColorTuple rgb);

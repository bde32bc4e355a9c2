// 3×3 matrix algebra, the named RGB working spaces and their RGB↔XYZ matrices,
// and von Kries-type chromatic adaptation.
#pragma once

#include "color/ColorBasics.h"

#include <cstdint>
#include <vector>

// A primary of a working space: its chromaticity and relative luminance.
struct PrimaryChromaticity {
    double x;
    double y;
    double Y;
};

struct ColorSpaceChromaticities {
    const char* name;
    PrimaryChromaticity red;
    PrimaryChromaticity green;
    PrimaryChromaticity blue;
    Chromaticity white;
    double gamma; // nominal; descriptive only
};

extern const ColorSpaceChromaticities gColorSpaceChromaticities_AdobeRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_AppleRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_BestRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_BetaRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_BruceRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_CIERGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_ColorMatchRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_DonRGB4;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_ECIRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_EktaSpacePS5;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_NTSCRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_PALSECAMRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_ProPhotoRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_SMPTECRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_sRGB;
extern const ColorSpaceChromaticities gColorSpaceChromaticities_WideGamutRGB;

// Cone-response matrices of chromatic adaptation.
extern const Matrix3x3 Linear_Matrix;
extern const Matrix3x3 VonKries_Matrix;
extern const Matrix3x3 Bradford_Matrix;
extern const Matrix3x3 CMCCAT2000_Matrix;
extern const Matrix3x3 CIECAT02_Matrix;
extern const Matrix3x3 HPE_Matrix;
extern const Matrix3x3 Sharp_Matrix;

// Model codes of a colour space, with the values the rest of the desktop uses.
enum class ColorSpaceModel : int32_t {
    Unknown = -1,
    Gray = 0,
    RGB = 1,
    CMYK = 2,
    Lab = 3,
    DeviceN = 4,
    Indexed = 5,
    Pattern = 6,
};

// A colour space as the library sees one: its model and its ICC profile's
// bytes, either of which may be absent (Unknown, empty).
struct ColorSpace {
    ColorSpaceModel model = ColorSpaceModel::Unknown;
    std::vector<uint8_t> iccProfile;
};

// Products write dst while reading their inputs: dst must not alias an input.
void copy_3x3_matrix(Matrix3x3& dst, const Matrix3x3& src);
void transpose_3x3_matrix(Matrix3x3& dst, const Matrix3x3& src);
// False for a singular matrix, leaving the unscaled adjugate in dst.
bool invert_3x3_matrix(Matrix3x3& dst, const Matrix3x3& src);
void multiply_3x3_by_3x1_matrix(double dst[3], const Matrix3x3& m, const double v[3]);
void multiply_1x3_by_3x3_matrix(double dst[3], const double v[3], const Matrix3x3& m);
void multiply_3x3_by_3x3_matrix(Matrix3x3& dst, const Matrix3x3& a, const Matrix3x3& b);
void log_1x3_matrix(const double v[3], const char* label);
void log_3x3_matrix(const Matrix3x3& m, const char* label);

void RGB_to_XYZ_matrix_for_colorspace_chromaticities(Matrix3x3& dst, const ColorSpaceChromaticities* cs);
void XYZ_to_RGB_matrix_for_colorspace_chromaticities(Matrix3x3& dst, const ColorSpaceChromaticities* cs);
// The primaries' XYZ as columns, each scaled so that RGB (1, 1, 1) maps to the white.
void RGB_to_XYZ_matrix_for_primaries(Matrix3x3& dst, ColorTriple red, ColorTriple green, ColorTriple blue,
                                     const double white[3]);

// Linear RGB; "clamped" limits red, green, blue and alpha to [0, 1].
ColorTuple XYZ_from_RGB_using_matrix(const Matrix3x3& m, ColorTuple rgb);
ColorTuple RGB_from_XYZ_using_matrix(const Matrix3x3& m, ColorTuple xyz);
ColorTuple XYZ_from_RGB_using_colorspace_chromaticities(ColorTuple rgb, ColorSpaceChromaticities cs);
ColorTuple RGB_from_XYZ_using_colorspace_chromaticities(ColorTuple xyz, ColorSpaceChromaticities cs);
ColorTuple XYZ_from_sRGB(ColorTuple rgb);
ColorTuple sRGB_from_XYZ(ColorTuple xyz);

enum ChromaticAdaptationMethod : uint32_t {
    kAdaptationDefault = 0, // Bradford
    kAdaptationXYZScaling = 1,
    kAdaptationVonKries = 2,
    kAdaptationBradford = 3,
};
inline constexpr int32_t kAdaptationUnknownMethod = -50;

// 0, or -50 (dst untouched) for a method above 3. dst may be src.
int32_t adapt_XYZ_to_XYZ(const double src[3], const double srcWhite[3], double dst[3], const double dstWhite[3],
                         uint32_t method);

// Within 0.001 of the ICC D50 white (0.9642, 1, 0.8249) in each component.
bool is_XYZ_D50(ColorTriple XYZ);
bool are_XYZs_Adapted_to_D50(ColorTriple red, ColorTriple green, ColorTriple blue);

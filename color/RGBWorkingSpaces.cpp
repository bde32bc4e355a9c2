#include "color/RGBWorkingSpaces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const ColorSpaceChromaticities gColorSpaceChromaticities_AdobeRGB = {
    "Adobe RGB 1998", {0.64, 0.33, 0.297361}, {0.21, 0.71, 0.627355}, {0.15, 0.06, 0.075285}, {0.31271, 0.32902}, 2.2};
const ColorSpaceChromaticities gColorSpaceChromaticities_AppleRGB = {
    "Apple RGB", {0.625, 0.34, 0.244634}, {0.28, 0.595, 0.672034}, {0.155, 0.07, 0.083332}, {0.31271, 0.32902}, 1.8};
const ColorSpaceChromaticities gColorSpaceChromaticities_BestRGB = {
    "Best RGB", {0.7347, 0.2653, 0.228457}, {0.215, 0.775, 0.737352}, {0.13, 0.035, 0.034191}, {0.34567, 0.3585}, 2.2};
const ColorSpaceChromaticities gColorSpaceChromaticities_BetaRGB = {
    "Beta RGB", {0.6888, 0.3112, 0.303273}, {0.1986, 0.7551, 0.663786}, {0.1265, 0.0352, 0.032941}, {0.34567, 0.3585},
    2.2};
const ColorSpaceChromaticities gColorSpaceChromaticities_BruceRGB = {
    "Bruce RGB", {0.64, 0.33, 0.240995}, {0.28, 0.65, 0.683554}, {0.15, 0.06, 0.075452}, {0.31271, 0.32902}, 2.2};
const ColorSpaceChromaticities gColorSpaceChromaticities_CIERGB = {
    "CIE RGB", {0.735, 0.265, 0.176204}, {0.274, 0.717, 0.812985}, {0.167, 0.009, 0.010811}, {1.0 / 3.0, 1.0 / 3.0},
    2.2};
const ColorSpaceChromaticities gColorSpaceChromaticities_ColorMatchRGB = {
    "ColorMatch RGB", {0.63, 0.34, 0.274884}, {0.295, 0.605, 0.658132}, {0.15, 0.075, 0.066985}, {0.34567, 0.3585},
    1.8};
const ColorSpaceChromaticities gColorSpaceChromaticities_DonRGB4 = {
    "Don RGB 4", {0.696, 0.3, 0.27835}, {0.215, 0.765, 0.68797}, {0.13, 0.035, 0.03368}, {0.34567, 0.3585}, 2.2};
const ColorSpaceChromaticities gColorSpaceChromaticities_ECIRGB = {
    "ECI RGB v2", {0.67, 0.33, 0.32025}, {0.21, 0.71, 0.602071}, {0.14, 0.08, 0.077679}, {0.34567, 0.3585}, 1.0};
const ColorSpaceChromaticities gColorSpaceChromaticities_EktaSpacePS5 = {
    "Ekta Space PS5", {0.695, 0.305, 0.260629}, {0.26, 0.7, 0.734946}, {0.11, 0.005, 0.004425}, {0.34567, 0.3585}, 2.2};
const ColorSpaceChromaticities gColorSpaceChromaticities_NTSCRGB = {
    "NTSC RGB", {0.67, 0.33, 0.298839}, {0.21, 0.71, 0.586811}, {0.14, 0.08, 0.11435}, {0.31006, 0.31616}, 2.2};
const ColorSpaceChromaticities gColorSpaceChromaticities_PALSECAMRGB = {
    "PAL/SECAM RGB", {0.64, 0.33, 0.222021}, {0.29, 0.6, 0.706645}, {0.15, 0.06, 0.071334}, {0.31271, 0.32902}, 2.2};
const ColorSpaceChromaticities gColorSpaceChromaticities_ProPhotoRGB = {
    "ProPhoto RGB", {0.7347, 0.2653, 0.28804}, {0.1596, 0.8404, 0.711874}, {0.0366, 0.0001, 0.000086},
    {0.34567, 0.3585}, 1.8};
const ColorSpaceChromaticities gColorSpaceChromaticities_SMPTECRGB = {
    "SMPTE-C RGB", {0.63, 0.34, 0.212395}, {0.31, 0.595, 0.701049}, {0.155, 0.07, 0.086556}, {0.31271, 0.32902}, 2.2};
const ColorSpaceChromaticities gColorSpaceChromaticities_sRGB = {
    "sRGB", {0.64, 0.33, 0.212656}, {0.3, 0.6, 0.715158}, {0.15, 0.06, 0.072186}, {0.31271, 0.32902}, 2.2};
const ColorSpaceChromaticities gColorSpaceChromaticities_WideGamutRGB = {
    "Wide Gamut RGB", {0.735, 0.265, 0.258187}, {0.115, 0.826, 0.724938}, {0.157, 0.018, 0.016875},
    {0.34567, 0.3585}, 2.2};

const Matrix3x3 Linear_Matrix = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
const Matrix3x3 VonKries_Matrix = {{0.40024, 0.7076, -0.08081, -0.2263, 1.16532, 0.0457, 0, 0, 0.91822}};
const Matrix3x3 Bradford_Matrix = {{0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296}};
const Matrix3x3 CMCCAT2000_Matrix = {{0.7982, 0.3389, -0.1371, -0.5918, 1.5512, 0.0406, 0.0008, 0.0239, 0.9753}};
const Matrix3x3 CIECAT02_Matrix = {{0.7328, 0.4296, -0.1624, -0.7036, 1.6975, 0.0061, 0.003, 0.0136, 0.9834}};
const Matrix3x3 HPE_Matrix = {{0.3897, 0.689, -0.0787, -0.2298, 1.1834, 0.0464, 0, 0, 1}};
const Matrix3x3 Sharp_Matrix = {{1.2694, -0.0988, -0.1706, -0.8364, 1.8006, 0.0357, 0.0297, -0.0315, 1.0018}};

namespace {

// M with column k scaled by S[k], where S = M⁻¹·white: the matrix whose RGB
// (1, 1, 1) maps to the white.
void scale_columns_to_white(Matrix3x3& dst, const Matrix3x3& M, const double white[3])
{
    Matrix3x3 inverse;
    invert_3x3_matrix(inverse, M); // a singular M goes on with its adjugate
    double S[3];
    multiply_3x3_by_3x1_matrix(S, inverse, white);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            dst.m[3 * i + k] = M.m[3 * i + k] * S[k];
}

Matrix3x3 matrix_of_columns(ColorTriple red, ColorTriple green, ColorTriple blue)
{
    return {{red.c1, green.c1, blue.c1, red.c2, green.c2, blue.c2, red.c3, green.c3, blue.c3}};
}

ColorTriple XYZ_of_primary(PrimaryChromaticity p)
{
    if (p.y == 0.0)
        return {0.0, p.Y, 0.0};
    return {p.x * p.Y / p.y, p.Y, (1.0 - p.x - p.y) * p.Y / p.y};
}

const Matrix3x3& cone_matrix(uint32_t method)
{
    switch (method) {
    case kAdaptationXYZScaling: return Linear_Matrix;
    case kAdaptationVonKries: return VonKries_Matrix;
    default: return Bradford_Matrix;
    }
}

bool within_D50(double X, double Y, double Z)
{
    return std::fabs(X - 0.9642) <= 0.001 && std::fabs(Y - 1.0) <= 0.001 && std::fabs(Z - 0.8249) <= 0.001;
}

ColorTuple clamped(ColorTuple c)
{
    clamp(&c.c1, 0.0, 1.0);
    clamp(&c.c2, 0.0, 1.0);
    clamp(&c.c3, 0.0, 1.0);
    clamp(&c.alpha, 0.0, 1.0);
    return c;
}

ColorTuple product(const Matrix3x3& m, ColorTuple c)
{
    const double v[3] = {c.c1, c.c2, c.c3};
    double out[3];
    multiply_3x3_by_3x1_matrix(out, m, v);
    return {out[0], out[1], out[2], c.alpha};
}

} // namespace

void copy_3x3_matrix(Matrix3x3& dst, const Matrix3x3& src) { dst = src; }

void transpose_3x3_matrix(Matrix3x3& dst, const Matrix3x3& src)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            dst.m[3 * i + j] = src.m[3 * j + i];
}

bool invert_3x3_matrix(Matrix3x3& dst, const Matrix3x3& src)
{
    const double* m = src.m;
    double* d = dst.m;
    d[0] = m[4] * m[8] - m[5] * m[7];
    d[1] = m[2] * m[7] - m[1] * m[8];
    d[2] = m[1] * m[5] - m[2] * m[4];
    d[3] = m[5] * m[6] - m[3] * m[8];
    d[4] = m[0] * m[8] - m[2] * m[6];
    d[5] = m[2] * m[3] - m[0] * m[5];
    d[6] = m[3] * m[7] - m[4] * m[6];
    d[7] = m[1] * m[6] - m[0] * m[7];
    d[8] = m[0] * m[4] - m[1] * m[3];
    const double det = d[0] * m[0] + d[3] * m[1] + d[6] * m[2];
    if (std::fabs(det) <= 1e-8)
        return false;
    const double scale = 1.0 / det;
    for (double& element : dst.m)
        element *= scale;
    return true;
}

void multiply_3x3_by_3x1_matrix(double dst[3], const Matrix3x3& m, const double v[3])
{
    for (int i = 0; i < 3; ++i)
        dst[i] = m.m[3 * i] * v[0] + m.m[3 * i + 1] * v[1] + m.m[3 * i + 2] * v[2];
}

void multiply_1x3_by_3x3_matrix(double dst[3], const double v[3], const Matrix3x3& m)
{
    for (int j = 0; j < 3; ++j)
        dst[j] = v[0] * m.m[j] + v[1] * m.m[3 + j] + v[2] * m.m[6 + j];
}

void multiply_3x3_by_3x3_matrix(Matrix3x3& dst, const Matrix3x3& a, const Matrix3x3& b)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            dst.m[3 * i + j] = a.m[3 * i] * b.m[j] + a.m[3 * i + 1] * b.m[3 + j] + a.m[3 * i + 2] * b.m[6 + j];
}

void log_1x3_matrix(const double v[3], const char* label)
{
    std::fprintf(stderr, "Matrix |%s|: %f, %f, %f\n", label, v[0], v[1], v[2]);
}

void log_3x3_matrix(const Matrix3x3& m, const char* label)
{
    std::fprintf(stderr, "Matrix |%s|:\n", label);
    for (int i = 0; i < 3; ++i)
        std::fprintf(stderr, " %f, %f, %f\n", m.m[3 * i], m.m[3 * i + 1], m.m[3 * i + 2]);
}

void RGB_to_XYZ_matrix_for_primaries(Matrix3x3& dst, ColorTriple red, ColorTriple green, ColorTriple blue,
                                     const double white[3])
{
    scale_columns_to_white(dst, matrix_of_columns(red, green, blue), white);
}

void RGB_to_XYZ_matrix_for_colorspace_chromaticities(Matrix3x3& dst, const ColorSpaceChromaticities* cs)
{
    const double xw = cs->white.x, yw = cs->white.y;
    const double white[3] = {yw == 0.0 ? 0.0 : xw / yw, 1.0, yw == 0.0 ? 0.0 : (1.0 - xw - yw) / yw};
    RGB_to_XYZ_matrix_for_primaries(dst, XYZ_of_primary(cs->red), XYZ_of_primary(cs->green), XYZ_of_primary(cs->blue),
                                    white);
}

void XYZ_to_RGB_matrix_for_colorspace_chromaticities(Matrix3x3& dst, const ColorSpaceChromaticities* cs)
{
    Matrix3x3 toXYZ;
    RGB_to_XYZ_matrix_for_colorspace_chromaticities(toXYZ, cs);
    invert_3x3_matrix(dst, toXYZ);
}

ColorTuple XYZ_from_RGB_using_matrix(const Matrix3x3& m, ColorTuple rgb) { return product(m, rgb); }

ColorTuple RGB_from_XYZ_using_matrix(const Matrix3x3& m, ColorTuple xyz) { return clamped(product(m, xyz)); }

ColorTuple XYZ_from_RGB_using_colorspace_chromaticities(ColorTuple rgb, ColorSpaceChromaticities cs)
{
    Matrix3x3 m;
    RGB_to_XYZ_matrix_for_colorspace_chromaticities(m, &cs);
    return XYZ_from_RGB_using_matrix(m, rgb);
}

ColorTuple RGB_from_XYZ_using_colorspace_chromaticities(ColorTuple xyz, ColorSpaceChromaticities cs)
{
    Matrix3x3 m;
    XYZ_to_RGB_matrix_for_colorspace_chromaticities(m, &cs);
    return RGB_from_XYZ_using_matrix(m, xyz);
}

ColorTuple XYZ_from_sRGB(ColorTuple rgb)
{
    static constexpr Matrix3x3 kSRGBToXYZ = {{0.4124564, 0.3575761, 0.1804375, 0.2126729, 0.7151522, 0.072175,
                                              0.0193339, 0.119192, 0.9503041}};
    return XYZ_from_RGB_using_matrix(kSRGBToXYZ, rgb);
}

ColorTuple sRGB_from_XYZ(ColorTuple xyz)
{
    static constexpr Matrix3x3 kXYZToSRGB = {{3.2404542, -1.5371385, -0.4985314, -0.969266, 1.8760108, 0.041556,
                                              0.0556434, -0.2040259, 1.0572252}};
    return RGB_from_XYZ_using_matrix(kXYZToSRGB, xyz);
}

int32_t adapt_XYZ_to_XYZ(const double src[3], const double srcWhite[3], double dst[3], const double dstWhite[3],
                         uint32_t method)
{
    if (method > kAdaptationBradford)
        return kAdaptationUnknownMethod;
    const Matrix3x3& Ma = cone_matrix(method);
    Matrix3x3 MaInv;
    invert_3x3_matrix(MaInv, Ma);

    double rhoS[3], rhoD[3];
    multiply_3x3_by_3x1_matrix(rhoS, Ma, srcWhite);
    multiply_3x3_by_3x1_matrix(rhoD, Ma, dstWhite);
    const Matrix3x3 D = {{rhoD[0] / rhoS[0], 0, 0, 0, rhoD[1] / rhoS[1], 0, 0, 0, rhoD[2] / rhoS[2]}};

    Matrix3x3 MaInvD, M;
    multiply_3x3_by_3x3_matrix(MaInvD, MaInv, D);
    multiply_3x3_by_3x3_matrix(M, MaInvD, Ma);
    const double source[3] = {src[0], src[1], src[2]}; // dst may be src
    multiply_3x3_by_3x1_matrix(dst, M, source);
    return 0;
}

bool is_XYZ_D50(ColorTriple XYZ) { return within_D50(XYZ.c1, XYZ.c2, XYZ.c3); }

bool are_XYZs_Adapted_to_D50(ColorTriple red, ColorTriple green, ColorTriple blue)
{
    return within_D50(red.c1 + green.c1 + blue.c1, red.c2 + green.c2 + blue.c2, red.c3 + green.c3 + blue.c3);
}

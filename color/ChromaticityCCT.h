// Chromaticity coordinates (xy, xyY, CIE 1960 uv, CIE 1976 u'v'), the
// spectral-locus test, the Planckian locus and correlated colour temperature.
#pragma once

#include "color/ColorBasics.h"

#include <cstdint>

struct SpectralLocusPoint {
    int32_t wavelength;
    double x;
    double y;
};

// One of Robertson's isotemperature lines.
struct IsoTemperatureLine {
    double mired;
    double u;
    double v;
    double t;
};

inline constexpr int32_t gNum_CIE1931_nm_xy = 471;
extern const SpectralLocusPoint gCIE1931_nm_xy[gNum_CIE1931_nm_xy];

inline constexpr double gCIE1931_nm_xy_min_x = 0.003636;
inline constexpr double gCIE1931_nm_xy_max_x = 0.73469;
inline constexpr double gCIE1931_nm_xy_min_y = 0.004774;
inline constexpr double gCIE1931_nm_xy_max_y = 0.83409;

inline constexpr int32_t gNumIsoTempData = 31;
extern const IsoTemperatureLine gIsoTempData[gNumIsoTempData];

// All-zero XYZ gives (1/3, 1/3).
Chromaticity xy_from_XYZ(ColorTriple XYZ);
void XYZ_to_xy(double* x, double* y, double X, double Y, double Z);
// Y = 1; y = 0 gives (0, 0, 0).
ColorTriple XYZ_from_xy(double x, double y);
void xy_to_XYZ(double* X, double* Y, double* Z, double x, double y);
ColorTriple xyY_from_XYZ(ColorTriple XYZ);
void XYZ_to_xyY(double* x, double* y, double* Y_out, double X, double Y, double Z);
ColorTriple XYZ_from_xyY(ColorTriple xyY);
void xyY_to_XYZ(double* X, double* Y_out, double* Z, double x, double y, double Y);

bool xy_inside_CIE1931_locus(double x, double y);

Chromaticity CIE_1960_uv_from_1931_xy(double x, double y);
Chromaticity CIE_1931_xy_from_1960_uv(double u, double v);
Chromaticity CIE_1976_upvp_from_1931_xy(double x, double y);
Chromaticity CIE_1931_xy_from_1976_upvp(double up, double vp);
Chromaticity CIE_1976_upvp_from_1960_uv(double u, double v);
void uv_1960_to_upvp_1976(double* up, double* vp, double u, double v);
Chromaticity CIE_1960_uv_from_1976_upvp(double up, double vp);

// Planckian locus: (0, 0) outside 1667-25000 K.
Chromaticity CIE_1931_xy_from_CCT(double T);
// Krystek's approximation, any T.
Chromaticity CIE_1960_uv_from_CCT(double T);
bool is_temp_valid(double T);

// Robertson's method; 0 when the point lies outside the table.
double CCT_from_XYZ(ColorTriple XYZ);

enum CCTMethod : int32_t {
    kCCTMethodMcCamy = 0,
    kCCTMethodHernandezAndres = 1, // also any code other than 0 and 2
    kCCTMethodRobertson = 2,
};
double CCT_from_xy(int32_t method, double x, double y);

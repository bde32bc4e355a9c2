/*
 * Converts colours between XYZ, xy, xyY and the two uv diagrams, tests points against the spectral
 * locus, and goes from colour temperature to chromaticity and back. The record-returning XYZ, xy
 * and xyY functions wrap the pointer-writing ones, so the handling of zeros sits in the latter.
 * Nothing here keeps state; the locus test and Robertson's search only read constant tables.
 */
#include "color/ChromaticityCCT.h"

#include <cmath>

namespace {

bool all_zero(double X, double Y, double Z) { return X == 0.0 && Y == 0.0 && Z == 0.0; }

// The locus polygon runs from 360 to 700 nm and is closed by the line of
// purples; from 700 nm on the locus is a single point.
constexpr int kLocusPolygonPoints = 341;

} // namespace

Chromaticity xy_from_XYZ(ColorTriple XYZ)
{
    Chromaticity xy;
    XYZ_to_xy(&xy.x, &xy.y, XYZ.c1, XYZ.c2, XYZ.c3);
    return xy;
}

void XYZ_to_xy(double* x, double* y, double X, double Y, double Z)
{
    // Black has no chromaticity and would give 0/0, so it gets the equal-energy point.
    if (all_zero(X, Y, Z)) {
        *x = *y = 1.0 / 3.0;
        return;
    }
    const double S = X + Y + Z;
    *x = X / S;
    *y = Y / S;
}

ColorTriple XYZ_from_xy(double x, double y)
{
    ColorTriple XYZ;
    xy_to_XYZ(&XYZ.c1, &XYZ.c2, &XYZ.c3, x, y);
    return XYZ;
}

void xy_to_XYZ(double* X, double* Y, double* Z, double x, double y)
{
    if (y == 0.0) {
        *X = *Y = *Z = 0.0;
        return;
    }
    *X = x / y;
    *Y = 1.0;
    *Z = (1.0 - x - y) / y;
}

ColorTriple xyY_from_XYZ(ColorTriple XYZ)
{
    ColorTriple xyY;
    XYZ_to_xyY(&xyY.c1, &xyY.c2, &xyY.c3, XYZ.c1, XYZ.c2, XYZ.c3);
    return xyY;
}

// Black becomes (1/3, 1/3, 0), which xyY_to_XYZ turns back into zeros because Y scales everything.
void XYZ_to_xyY(double* x, double* y, double* Y_out, double X, double Y, double Z)
{
    XYZ_to_xy(x, y, X, Y, Z);
    *Y_out = Y;
}

ColorTriple XYZ_from_xyY(ColorTriple xyY)
{
    ColorTriple XYZ;
    xyY_to_XYZ(&XYZ.c1, &XYZ.c2, &XYZ.c3, xyY.c1, xyY.c2, xyY.c3);
    return XYZ;
}

void xyY_to_XYZ(double* X, double* Y_out, double* Z, double x, double y, double Y)
{
    // The result is black here even when Y is not 0, since X and Z cannot be recovered without
    // dividing by y.
    if (y == 0.0) {
        *X = *Y_out = *Z = 0.0;
        return;
    }
    // k equals X + Y + Z. For (0.25, 0.5) and Y = 1 it is 2, giving X = 0.5 and Z = 0.5.
    const double k = Y / y;
    *X = x * k;
    *Y_out = Y;
    *Z = (1.0 - x - y) * k;
}

bool xy_inside_CIE1931_locus(double x, double y)
{
    // The bounding box cheaply rejects distant points before the walk over the polygon.
    if (x < gCIE1931_nm_xy_min_x || x > gCIE1931_nm_xy_max_x || y < gCIE1931_nm_xy_min_y ||
        y > gCIE1931_nm_xy_max_y)
        return false;

    // Even-odd crossing test; the edge from the last vertex back to the first
    // is the line of purples.
    bool inside = false;
    for (int i = 0, j = kLocusPolygonPoints - 1; i < kLocusPolygonPoints; j = i++) {
        const double xi = gCIE1931_nm_xy[i].x, yi = gCIE1931_nm_xy[i].y;
        const double xj = gCIE1931_nm_xy[j].x, yj = gCIE1931_nm_xy[j].y;
        // The first test picks edges that straddle the height y, so yj - yi cannot be 0 in the
        // division; being half-open, it also counts a shared vertex consistently.
        if ((yi > y) != (yj > y) && (xj - xi) * (y - yi) / (yj - yi) + xi > x)
            inside = !inside;
    }
    return inside;
}

Chromaticity CIE_1960_uv_from_1931_xy(double x, double y)
{
    const double D = -2.0 * x + 12.0 * y + 3.0;
    return {4.0 * x / D, 6.0 * y / D};
}

Chromaticity CIE_1931_xy_from_1960_uv(double u, double v)
{
    const double D = 2.0 * u - 8.0 * v + 4.0;
    return {3.0 * u / D, 2.0 * v / D};
}

Chromaticity CIE_1976_upvp_from_1931_xy(double x, double y)
{
    const double D = -2.0 * x + 12.0 * y + 3.0;
    return {4.0 * x / D, 9.0 * y / D};
}

Chromaticity CIE_1931_xy_from_1976_upvp(double up, double vp)
{
    const double D = 6.0 * up - 16.0 * vp + 12.0;
    return {9.0 * up / D, 4.0 * vp / D};
}

// Only the second coordinate differs between the diagrams: v' = 1.5 v.
Chromaticity CIE_1976_upvp_from_1960_uv(double u, double v) { return {u, (v * 3.0) * 0.5}; }

void uv_1960_to_upvp_1976(double* up, double* vp, double u, double v)
{
    const Chromaticity upvp = CIE_1976_upvp_from_1960_uv(u, v);
    *up = upvp.x;
    *vp = upvp.y;
}

Chromaticity CIE_1960_uv_from_1976_upvp(double up, double vp) { return {up, (vp + vp) / 3.0}; }

Chromaticity CIE_1931_xy_from_CCT(double T)
{
    const double T2 = T * T, T3 = T2 * T;
    // 4000 K belongs to this branch and 2222 K to its first polynomial; NaN fails both range tests
    // and ends at (0, 0).
    if (1667.0 <= T && T <= 4000.0) {
        const double x = -266123900.0 / T3 - 234358.0 / T2 + 877.6956 / T + 0.17991;
        const double x2 = x * x, x3 = x2 * x;
        if (T <= 2222.0)
            return {x, -1.1063814 * x3 - 1.3481102 * x2 + 2.18555832 * x - 0.20219683};
        return {x, -0.9549476 * x3 - 1.37418593 * x2 + 2.09137015 * x - 0.16748867};
    }
    if (4000.0 < T && T <= 25000.0) {
        const double x = -3025846900.0 / T3 + 2107037.9 / T2 + 222.6347 / T + 0.24039;
        const double x2 = x * x, x3 = x2 * x;
        return {x, 3.081758 * x3 - 5.8733867 * x2 + 3.75112997 * x - 0.37001483};
    }
    return {0.0, 0.0};
}

Chromaticity CIE_1960_uv_from_CCT(double T)
{
    const double T2 = T * T;
    const double u = (0.860117757 + 1.54118254e-4 * T + 1.28641212e-7 * T2) /
                     (1.0 + 8.42420235e-4 * T + 7.08145163e-7 * T2);
    const double v = (0.317398726 + 4.22806245e-5 * T + 4.20481691e-8 * T2) /
                     (1.0 - 2.89741816e-5 * T + 1.61456053e-7 * T2);
    return {u, v};
}

// These limits are wider than the range of CIE_1931_xy_from_CCT: 30000 K passes here but gives (0,
// 0) there.
bool is_temp_valid(double T) { return 1666.7 <= T && T < 1000000.0; }

double CCT_from_XYZ(ColorTriple XYZ)
{
    const double X = XYZ.c1, Y = XYZ.c2, Z = XYZ.c3;
    // Near-black is stopped before the divisions below; 0 means no temperature.
    if (X < 1e-20 && Y < 1e-20 && Z < 1e-20)
        return 0.0;

    const double us = 4.0 * X / (X + 15.0 * Y + 3.0 * Z);
    const double vs = 6.0 * Y / (X + 15.0 * Y + 3.0 * Z);

    double previous = 0.0;
    for (int i = 0; i < gNumIsoTempData; ++i) {
        const IsoTemperatureLine& line = gIsoTempData[i];
        // The sign tells on which side of the isotemperature line the point lies. Scaling to a
        // true distance can wait until a crossing is found, as it does not alter the sign.
        const double di = (vs - line.v) - line.t * (us - line.u);
        if (i > 0 && ((di < 0.0 && previous >= 0.0) || (di >= 0.0 && previous < 0.0))) {
            const IsoTemperatureLine& before = gIsoTempData[i - 1];
            const double Dj = previous / std::sqrt(1.0 + before.t * before.t);
            const double Di = di / std::sqrt(1.0 + line.t * line.t);
            // The distances have opposite signs or one is 0, so f stays within [0, 1]: 0.003 and
            // -0.001 give 0.75.
            const double f = Dj / (Dj - Di);
            // Interpolation runs in reciprocal kelvin, not kelvin: f = 0.75 between 100 and 200
            // mired gives 175 mired, about 5714 K.
            const double rj = before.mired * 1e-6, ri = line.mired * 1e-6;
            return 1.0 / (rj + f * (ri - rj));
        }
        previous = di;
    }
    return 0.0;
}

double CCT_from_xy(int32_t method, double x, double y)
{
    if (method == kCCTMethodMcCamy) {
        const double n = (x - 0.332) / (y - 0.1858);
        return -449.0 * n * n * n + 3525.0 * n * n - 6823.3 * n + 5520.33;
    }
    // Y = 1 is enough because only ratios matter to CCT_from_XYZ; y = 0 is sent in as black and
    // returns 0.
    if (method == kCCTMethodRobertson)
        return y == 0.0 ? CCT_from_XYZ({0.0, 0.0, 0.0}) : CCT_from_XYZ({x / y, 1.0, (1.0 - x - y) / y});

    double n = (x - 0.3366) / (y - 0.1735);
    const double cct = -949.86315 + 6253.80338 * std::exp(-n / 0.92159) + 28.70599 * std::exp(-n / 0.20039) +
                       0.00004 * std::exp(-n / 0.07125);
    // The first fit's own result decides whether it applies; from 50000 K up, n is recomputed
    // about another centre for the second fit.
    if (cct < 50000.0)
        return cct;
    n = (x - 0.3356) / (y - 0.1691);
    return 36284.48953 + 0.00228 * std::exp(-n / 0.07861) + 5.4535e-36 * std::exp(-n / 0.01543);
}

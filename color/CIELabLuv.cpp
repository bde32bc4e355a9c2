#include "color/CIELabLuv.h"

#include "color/ColorDifference.h"
#include "color/RGBWorkingSpaces.h"

#include <cmath>

namespace {

constexpr double kappa = gCIEStandardIntentK;
constexpr double epsilon = gCIEStandardIntentE;
constexpr double kappaEpsilon = gCIEStandardIntentKE;

// The D65 reference white, from (0.31271, 0.32902) with Y = 1.
constexpr double Xn = 0.9504285453771807;
constexpr double Zn = 1.0889003707981277;
constexpr double upn = 0.1978294495177785;
constexpr double vpn = 0.468332168241386;

bool all_zero(ColorTuple c) { return c.c1 == 0.0 && c.c2 == 0.0 && c.c3 == 0.0; }

double lab_f(double t) { return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0; }

double lab_f_inverse(double f)
{
    const double f3 = f * f * f;
    return f3 > epsilon ? f3 : (116.0 * f - 16.0) / kappa;
}

// Y of a CIELUV lightness.
double luv_Y(double L)
{
    const double f = (L + 16.0) / 116.0;
    return L > kappaEpsilon ? f * f * f : L / kappa;
}

// Reduced into [0, 2π) by whole turns.
double first_turn(double h) { return wrap2(h, 0.0, kTwoPi); }

} // namespace

ColorTuple Lab_from_XYZ_with_white(ColorTuple XYZ, ColorTuple white)
{
    if (all_zero(XYZ))
        return {0.0, 0.0, 0.0, XYZ.alpha};
    const double fx = lab_f(XYZ.c1 / white.c1), fy = lab_f(XYZ.c2 / white.c2), fz = lab_f(XYZ.c3 / white.c3);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz), XYZ.alpha};
}

ColorTuple Lab_from_XYZ(ColorTuple XYZ) { return Lab_from_XYZ_with_white(XYZ, {Xn, 1.0, Zn, 1.0}); }

ColorTuple XYZ_from_Lab_with_white(ColorTuple Lab, ColorTuple white)
{
    const double L = Lab.c1;
    const double fy = (L + 16.0) / 116.0;
    const double fx = Lab.c2 / 500.0 + fy;
    const double fz = Lab.c3 / -200.0 + fy;
    const double yr = L > kappaEpsilon ? std::pow(fy, 3.0) : L / kappa;
    return {lab_f_inverse(fx) * white.c1, yr * white.c2, lab_f_inverse(fz) * white.c3, Lab.alpha};
}

ColorTuple XYZ_from_Lab(ColorTuple Lab) { return XYZ_from_Lab_with_white(Lab, {Xn, 1.0, Zn, 1.0}); }

ColorTuple Luv_from_XYZ(ColorTuple XYZ)
{
    if (all_zero(XYZ))
        return {0.0, 0.0, 0.0, XYZ.alpha};
    const double X = XYZ.c1, Y = XYZ.c2, Z = XYZ.c3;
    const double d = X + 15.0 * Y + 3.0 * Z;
    const double up = 4.0 * X / d, vp = 9.0 * Y / d;
    const double L = Y > epsilon ? 116.0 * std::cbrt(Y) - 16.0 : kappa * Y;
    return {L, 13.0 * L * (up - upn), 13.0 * L * (vp - vpn), XYZ.alpha};
}

ColorTuple XYZ_from_Luv(ColorTuple Luv)
{
    const double L = Luv.c1;
    if (!(L > 0.0))
        return {0.0, 0.0, 0.0, Luv.alpha};
    const double up = Luv.c2 / (13.0 * L) + upn;
    const double vp = Luv.c3 / (13.0 * L) + vpn;
    const double Y = luv_Y(L);
    const double X = Y * 9.0 * up / (4.0 * vp);
    const double Z = Y * (12.0 - 3.0 * up - 20.0 * vp) / (4.0 * vp);
    return {X < 0.0 ? 0.0 : X, Y, Z < 0.0 ? 0.0 : Z, Luv.alpha};
}

ColorTuple XYZ_from_Luv_Bruce(ColorTuple Luv)
{
    const double L = Luv.c1, u = Luv.c2, v = Luv.c3;
    const double Y = luv_Y(L);
    const double a = (52.0 * L / (u + 13.0 * L * upn) - 1.0) / 3.0;
    const double b = -5.0 * Y;
    const double d = Y * (39.0 * L / (v + 13.0 * L * vpn) - 5.0);
    const double X = (d - b) / (a + 1.0 / 3.0);
    return {X, Y, X * a + b, Luv.alpha};
}

double chroma_Luv(ColorTuple Luv) { return std::hypot(Luv.c2, Luv.c3); }

double saturationCorrelate_Luv(ColorTuple Luv) { return std::hypot(Luv.c2, Luv.c3) / Luv.c1; }

ColorTuple LCHuv_from_Luv(ColorTuple Luv)
{
    return {Luv.c1, std::sqrt(Luv.c2 * Luv.c2 + Luv.c3 * Luv.c3), std::atan2(Luv.c3, Luv.c2), Luv.alpha};
}

ColorTuple Luv_from_LCHuv(ColorTuple LCh) { return {LCh.c1, LCh.c2 * std::cos(LCh.c3), LCh.c2 * std::sin(LCh.c3), LCh.alpha}; }

double saturationCorrelate_LCH(ColorTuple LCh) { return LCh.c2 / LCh.c1; }

ColorTuple LSHuv_from_Luv(ColorTuple Luv)
{
    return {Luv.c1, std::hypot(Luv.c2, Luv.c3) / Luv.c1, fast_atan2(Luv.c3, Luv.c2), Luv.alpha};
}

ColorTuple Luv_from_LSHuv(ColorTuple LSh)
{
    const double L = LSh.c1, s = LSh.c2, h = LSh.c3;
    return {L, s * L * std::cos(h), s * L * std::sin(h), LSh.alpha};
}

ColorTuple LCh_blend(int32_t mode, ColorTuple c1, ColorTuple c2, double t)
{
    const double L = c1.c1 + (c2.c1 - c1.c1) * t;
    const double alpha = c1.alpha + (c2.alpha - c1.alpha) * t;
    const double C1 = c1.c2, h1 = c1.c3, C2 = c2.c2, h2 = c2.c3;

    if (mode == kLChBlendThroughPlane) {
        const double a1 = C1 * std::cos(h1), b1 = C1 * std::sin(h1);
        const double a2 = C2 * std::cos(h2), b2 = C2 * std::sin(h2);
        const double a = a1 + (a2 - a1) * t, b = b1 + (b2 - b1) * t;
        return {L, std::hypot(a, b), fast_atan2(b, a), alpha};
    }
    if (mode == kLChBlendThroughGrey) {
        // Chroma falls to 0 at t = C1/S, where the hue switches.
        const double S = C1 + C2;
        if (C1 / S > t)
            return {L, C1 - S * t, h1, alpha};
        return {L, C2 - (1.0 - t) * S, h2, alpha};
    }
    double d = first_turn(h2) - first_turn(h1);
    if (d <= -kPi)
        d += kTwoPi;
    else if (d > kPi)
        d -= kTwoPi;
    return {L, C1 + (C2 - C1) * t, h1 + d * t, alpha};
}

ColorTuple rgb_from_LCHab_using_matrix(const Matrix3x3& XYZ_to_RGB, ColorTuple LCh)
{
    return RGB_from_XYZ_using_matrix(XYZ_to_RGB, XYZ_from_Lab(Lab_from_LCHab(LCh)));
}

ColorTuple LChab_from_rgb_using_matrix(const Matrix3x3& RGB_to_XYZ, ColorTuple rgb)
{
    return LCHab_from_Lab(Lab_from_XYZ(XYZ_from_RGB_using_matrix(RGB_to_XYZ, rgb)));
}

ColorTuple rgb_from_LCHuv_using_matrix(const Matrix3x3& XYZ_to_RGB, ColorTuple LCh)
{
    return RGB_from_XYZ_using_matrix(XYZ_to_RGB, XYZ_from_Luv(Luv_from_LCHuv(LCh)));
}

ColorTuple LChuv_from_rgb_using_matrix(const Matrix3x3& RGB_to_XYZ, ColorTuple rgb)
{
    return LCHuv_from_Luv(Luv_from_XYZ(XYZ_from_RGB_using_matrix(RGB_to_XYZ, rgb)));
}

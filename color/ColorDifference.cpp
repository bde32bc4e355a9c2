#include "color/ColorDifference.h"

#include <cmath>

namespace {

double square(double v) { return v * v; }

double radians_of(double degrees) { return (degrees * kPi) / 180.0; }

// Δa² + Δb² − ΔC²: the squared hue difference, which rounding can make a tiny
// negative number when the hues are equal.
double squared_hue_difference(double a1, double b1, double a2, double b2)
{
    return square(a2 - a1) + square(b2 - b1) - square(std::hypot(a2, b2) - std::hypot(a1, b1));
}

double root_or_zero(double squared) { return squared > 0.0 ? std::sqrt(squared) : 0.0; }

// CMC(l:c) weights, all of the reference colour.
double cmc_SL(double L1) { return L1 < 16.0 ? 0.511 : 0.040975 * L1 / (1.0 + 0.01765 * L1); }

double cmc_SC(double C1) { return 0.0638 * C1 / (1.0 + 0.0131 * C1) + 0.638; }

double cmc_F(double C1)
{
    const double c4 = ((C1 * C1) * C1) * C1;
    return std::sqrt(c4 / (c4 + 1900.0));
}

// h1 in degrees, in [0, 360); the band includes both 164° and 345°.
double cmc_T(double h1)
{
    if (164.0 <= h1 && h1 <= 345.0)
        return 0.56 + std::fabs(0.2 * std::cos(radians_of(h1 + 168.0)));
    return 0.36 + std::fabs(0.4 * std::cos(radians_of(h1 + 35.0)));
}

// atan2 in degrees, plus 360 when negative: for atan2's range the same as
// reducing with floor into [0, 360).
double hue_degrees_0_360(double b, double a)
{
    const double h = std::atan2(b, a) * 180.0 / kPi;
    return h < 0.0 ? h + 360.0 : h;
}

// T of a Lab reference. The band is chosen by its hue angle, but the cosine
// comes from its a*b* direction, cos(h1 + φ) = (a1·cos φ − b1·sin φ) / C1: the
// same value to within an ulp of T, without a cosine.
double cmc_T_of_Lab(double a1, double b1, double C1)
{
    constexpr double kCos168 = -0.9781476007338057, kSin168 = 0.20791169081775931;
    constexpr double kCos35 = 0.8191520442889918, kSin35 = 0.573576436351046;
    if (C1 < 1e-6)
        return cmc_T(0.0); // no hue to speak of: taken as 0°
    const double h1 = hue_degrees_0_360(b1, a1);
    if (164.0 <= h1 && h1 <= 345.0)
        return 0.56 + std::fabs(0.2 * (a1 * kCos168 - b1 * kSin168) / C1);
    return 0.36 + std::fabs(0.4 * (a1 * kCos35 - b1 * kSin35) / C1);
}

double cmc_SH(double SC, double F, double T) { return SC * (F * T + 1.0 - F); }

double degrees_in_first_turn(double degrees) { return wrap(degrees, 0.0, 360.0); }

// SH of an LCh reference with chroma C1, its SC, and hue h1 in radians, any angle.
double cmc_SH_of_LCh(double C1, double SC, double h1)
{
    return cmc_SH(SC, cmc_F(C1), cmc_T(degrees_in_first_turn((180.0 * h1) / kPi)));
}

// CIEDE2000's T from the mean hue in degrees. One sine and cosine of the mean
// hue give the other three angles by the multiple-angle identities: the same
// value as four separate cosines to well within 1e-12, at a fraction of the cost.
double ciede2000_T(double meanHue)
{
    constexpr double kCos30 = 0.8660254037844387, kSin30 = 0.5;
    constexpr double kCos6 = 0.9945218953682733, kSin6 = 0.10452846326765347;
    constexpr double kCos63 = 0.45399049973954675, kSin63 = 0.8910065241883679;

    const double h = radians_of(meanHue);
    const double c1 = std::cos(h), s1 = std::sin(h);
    const double c2 = c1 * c1 - s1 * s1, s2 = 2.0 * s1 * c1;
    const double c3 = c2 * c1 - s2 * s1, s3 = s2 * c1 + c2 * s1;
    const double c4 = c2 * c2 - s2 * s2, s4 = 2.0 * s2 * c2;

    const double cosMinus30 = c1 * kCos30 + s1 * kSin30;
    const double cosPlus6 = c3 * kCos6 - s3 * kSin6;
    const double cosMinus63 = c4 * kCos63 + s4 * kSin63;
    return 1.0 - 0.17 * cosMinus30 + 0.24 * c2 + 0.32 * cosPlus6 - 0.20 * cosMinus63;
}

// C^7 / (C^7 + 25^7), C^7 as a chain of six multiplications.
double ciede2000_chroma_ratio(double C)
{
    const double c7 = C * C * C * C * C * C * C;
    return c7 / (c7 + 6103515625.0);
}

// √(a² + b²): hypot's value to within an ulp for Lab magnitudes, at a third of
// its cost. Used where no difference of two chromas is squared against others.
double chroma_of(double a, double b) { return std::sqrt(a * a + b * b); }

// CIEDE2000's ΔH′ = 2·√(C1′·C2′)·sin(Δh′/2), from the two a′b′ vectors instead
// of a sine: with P = C1′·C2′, dot = P·cos Δh′ and cross = P·sin Δh′, it is
// √2·cross/√(P + dot), or √(2·(P − dot)) where the hues are more than 90° apart
// and P + dot would cancel. There the sign is that of Δh′ after the formula's
// wrap-around, taken from the hue angles, so opposite hues keep its tie rule.
// Zero when either chroma is.
double ciede2000_hue_difference(double a1p, double b1, double h1p, double a2p, double b2, double h2p, double P)
{
    if (P == 0.0)
        return 0.0;
    const double dot = a1p * a2p + b1 * b2;
    if (dot >= 0.0)
        return 1.4142135623730951 * (a1p * b2 - b1 * a2p) / std::sqrt(P + dot);
    const double dh = h2p - h1p;
    const bool positive = std::fabs(dh) <= 180.0 ? dh > 0.0 : dh < 0.0;
    const double magnitude = std::sqrt(2.0 * (P - dot));
    return positive ? magnitude : -magnitude;
}

} // namespace

ColorTuple LCHab_from_Lab(ColorTuple lab)
{
    return {lab.c1, std::hypot(lab.c2, lab.c3), fast_atan2(lab.c3, lab.c2), lab.alpha};
}

ColorTuple LCHab_from_Lab_exact(ColorTuple lab)
{
    const double C = std::hypot(lab.c2, lab.c3);
    return {lab.c1, C, C == 0.0 ? 0.0 : std::atan2(lab.c3, lab.c2), lab.alpha};
}

ColorTuple Lab_from_LCHab(ColorTuple lch)
{
    return {lch.c1, lch.c2 * std::cos(lch.c3), lch.c2 * std::sin(lch.c3), lch.alpha};
}

double delta_E_Lab_CIE1976(ColorTuple lab1, ColorTuple lab2)
{
    return std::sqrt(square(lab2.c1 - lab1.c1) + square(lab2.c2 - lab1.c2) + square(lab2.c3 - lab1.c3));
}

double delta_L_Lab_CIE1976(ColorTuple lab1, ColorTuple lab2) { return lab2.c1 - lab1.c1; }

double delta_C_Lab_CIE1976(ColorTuple lab1, ColorTuple lab2)
{
    return std::hypot(lab2.c2, lab2.c3) - std::hypot(lab1.c2, lab1.c3);
}

double delta_H_Lab_CIE1976(ColorTuple lab1, ColorTuple lab2)
{
    return root_or_zero(squared_hue_difference(lab1.c2, lab1.c3, lab2.c2, lab2.c3));
}

namespace {

struct CIE1994Weights {
    double kL, K1, K2;
};

CIE1994Weights cie1994_weights(uint8_t application)
{
    const bool textiles = application == 1;
    return textiles ? CIE1994Weights{2.0, 0.048, 0.014} : CIE1994Weights{1.0, 0.045, 0.015};
}

// CIEDE2000's differences, their weights and the rotation term.
struct CIEDE2000Terms {
    double dLp, SL, dCp, SC, dHp, SH, RT;
};

CIEDE2000Terms ciede2000_terms(ColorTuple lab1, ColorTuple lab2)
{
    const double L1 = lab1.c1, a1 = lab1.c2, b1 = lab1.c3;
    const double L2 = lab2.c1, a2 = lab2.c2, b2 = lab2.c3;

    const double meanC = (chroma_of(a1, b1) + chroma_of(a2, b2)) / 2.0;
    const double G = 1.0 + (1.0 - std::sqrt(ciede2000_chroma_ratio(meanC))) / 2.0;
    const double a1p = a1 * G, a2p = a2 * G;
    const double C1p = chroma_of(a1p, b1), C2p = chroma_of(a2p, b2);
    const double h1p = hue_degrees_0_360(b1, a1p), h2p = hue_degrees_0_360(b2, a2p);

    // The 360 is only ever added, so the mean hue may reach 540.
    const double meanHue = std::fabs(h1p - h2p) > 180.0 ? (h1p + h2p + 360.0) / 2.0 : (h1p + h2p) / 2.0;
    const double T = ciede2000_T(meanHue);

    const double dLp = L2 - L1;
    const double dCp = C2p - C1p;
    const double dHp = ciede2000_hue_difference(a1p, b1, h1p, a2p, b2, h2p, C1p * C2p);

    const double meanL = (L1 + L2) / 2.0;
    const double meanCp = (C1p + C2p) / 2.0;
    const double SL = 1.0 + 0.015 * square(meanL - 50.0) / std::sqrt(20.0 + square(meanL - 50.0));
    const double SC = 1.0 + 0.045 * meanCp;
    const double SH = 1.0 + 0.015 * meanCp * T;

    const double dTheta = 30.0 * std::exp(-square((meanHue - 275.0) / 25.0));
    const double RT = -2.0 * std::sqrt(ciede2000_chroma_ratio(meanCp)) * std::sin(radians_of(2.0 * dTheta));
    return {dLp, SL, dCp, SC, dHp, SH, RT};
}

} // namespace

double delta_E_Lab_CIE1994(uint8_t application, ColorTuple lab1, ColorTuple lab2)
{
    const auto [kL, K1, K2] = cie1994_weights(application);

    const double C1 = std::hypot(lab1.c2, lab1.c3);
    const double C2 = std::hypot(lab2.c2, lab2.c3);
    const double dC = C1 - C2;
    const double dH = root_or_zero(square(lab1.c2 - lab2.c2) + square(lab1.c3 - lab2.c3) - square(dC));
    return std::sqrt(square(dH / (1.0 + K2 * C1)) +
                     (square((lab1.c1 - lab2.c1) / kL) + square(dC / (1.0 + K1 * C1))));
}

ColorDifferenceParts delta_Lab_CIE1994_parts(uint8_t application, ColorTuple lab1, ColorTuple lab2)
{
    const auto [kL, K1, K2] = cie1994_weights(application);
    const double C1 = std::hypot(lab1.c2, lab1.c3);
    return {
        delta_E_Lab_CIE1994(application, lab1, lab2),
        delta_L_Lab_CIE1976(lab1, lab2) / kL,
        delta_C_Lab_CIE1976(lab1, lab2) / (1.0 + K1 * C1),
        delta_H_Lab_CIE1976(lab1, lab2) / (1.0 + K2 * C1),
    };
}

double delta_E_Lab_CIE2000(ColorTuple lab1, ColorTuple lab2)
{
    const CIEDE2000Terms t = ciede2000_terms(lab1, lab2);
    const double l = t.dLp / t.SL, c = t.dCp / t.SC, h = t.dHp / t.SH;
    return std::sqrt(l * l + c * c + h * h + t.RT * c * h);
}

double delta_E_Lab_CMC(ColorTuple lab1, ColorTuple lab2, double l, double c)
{
    const double C1 = std::hypot(lab1.c2, lab1.c3);
    const double C2 = std::hypot(lab2.c2, lab2.c3);
    const double SL = cmc_SL(lab1.c1);
    const double SC = cmc_SC(C1);
    const double SH = cmc_SH(SC, cmc_F(C1), cmc_T_of_Lab(lab1.c2, lab1.c3, C1));

    // ΔH² enters as it is, without the guard of a square root of its own.
    const double dH2 = square(lab2.c2 - lab1.c2) + square(lab2.c3 - lab1.c3) - square(C2 - C1);
    return std::sqrt(dH2 / (SH * SH) + square((lab2.c1 - lab1.c1) / (l * SL)) + square((C2 - C1) / (c * SC)));
}

double delta_L_LCh_CMC(ColorTuple lch1, ColorTuple lch2, double l)
{
    return (lch2.c1 - lch1.c1) / (cmc_SL(lch1.c1) * l);
}

double delta_C_LCh_CMC(ColorTuple lch1, ColorTuple lch2, double c)
{
    return (lch2.c2 - lch1.c2) / (cmc_SC(lch1.c2) * c);
}

double delta_H_LCh_CMC(ColorTuple lch1, ColorTuple lch2)
{
    const double C1 = lch1.c2, h1 = lch1.c3;
    const double C2 = lch2.c2, h2 = lch2.c3;
    const double SH = cmc_SH_of_LCh(C1, cmc_SC(C1), h1);
    const double dH2 = squared_hue_difference(C1 * std::cos(h1), C1 * std::sin(h1), C2 * std::cos(h2), C2 * std::sin(h2));
    return root_or_zero(dH2) / SH;
}

// The hue term as 4·C1·C2·sin²(Δh/2), which is ΔH² of delta_H_LCh_CMC written
// without the two rotations back to a*b* and the two hypotenuses: the same
// difference to well within 1e-12, in half the time.
double delta_E_LCh_CMC(ColorTuple lch1, ColorTuple lch2, double l, double c)
{
    const double C1 = lch1.c2, C2 = lch2.c2;
    const double SC = cmc_SC(C1);
    const double SH = cmc_SH_of_LCh(C1, SC, lch1.c3);
    const double halfHueSine = std::sin((lch2.c3 - lch1.c3) / 2.0);
    const double dH2 = 4.0 * C1 * C2 * halfHueSine * halfHueSine;
    return std::sqrt(square((C2 - C1) / (c * SC)) + square((lch2.c1 - lch1.c1) / (l * cmc_SL(lch1.c1))) +
                     dH2 / (SH * SH));
}

double deltaE_Luv(ColorTuple luv1, ColorTuple luv2)
{
    return std::sqrt(square(luv2.c1 - luv1.c1) + square(luv2.c2 - luv1.c2) + square(luv2.c3 - luv1.c3));
}

double deltaE_uv(ColorTuple luv1, ColorTuple luv2) { return std::hypot(luv2.c2 - luv1.c2, luv2.c3 - luv1.c3); }

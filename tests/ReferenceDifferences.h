// Colour differences computed again, the plain way the formulas are printed
// (every angle through its own cosine and sine), to hold the library's fast
// forms against; and the published CIEDE2000 test data.
#pragma once

#include <cmath>

struct CIEDE2000TestPair {
    double L1, a1, b1, L2, a2, b2, dE;
};

inline constexpr CIEDE2000TestPair kCIEDE2000TestPairs[] = {
    {50, 2.6772, -79.7751, 50, 0, -82.7485, 2.0425},
    {50, 3.1571, -77.2803, 50, 0, -82.7485, 2.8615},
    {50, 2.8361, -74.0200, 50, 0, -82.7485, 3.4412},
    {50, -1.3802, -84.2814, 50, 0, -82.7485, 1.0000},
    {50, -1.1848, -84.8006, 50, 0, -82.7485, 1.0000},
    {50, -0.9009, -85.5211, 50, 0, -82.7485, 1.0000},
    {50, 0, 0, 50, -1, 2, 2.3669},
    {50, -1, 2, 50, 0, 0, 2.3669},
    {50, 2.4900, -0.0010, 50, -2.4900, 0.0009, 7.1792},
    {50, 2.4900, -0.0010, 50, -2.4900, 0.0010, 7.1792},
    {50, 2.4900, -0.0010, 50, -2.4900, 0.0011, 7.2195},
    {50, 2.4900, -0.0010, 50, -2.4900, 0.0012, 7.2195},
    {50, -0.0010, 2.4900, 50, 0.0009, -2.4900, 4.8045},
    {50, -0.0010, 2.4900, 50, 0.0010, -2.4900, 4.8045},
    {50, -0.0010, 2.4900, 50, 0.0011, -2.4900, 4.7461},
    {50, 2.5, 0, 50, 0, -2.5, 4.3065},
    {50, 2.5, 0, 73, 25, -18, 27.1492},
    {50, 2.5, 0, 61, -5, 29, 22.8977},
    {50, 2.5, 0, 56, -27, -3, 31.9030},
    {50, 2.5, 0, 58, 24, 15, 19.4535},
    {50, 2.5, 0, 50, 3.1736, 0.5854, 1.0000},
    {50, 2.5, 0, 50, 3.2972, 0, 1.0000},
    {50, 2.5, 0, 50, 1.8634, 0.5757, 1.0000},
    {50, 2.5, 0, 50, 3.2592, 0.3350, 1.0000},
    {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
    {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
    {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
    {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
    {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
    {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
    {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
    {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
    {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
    {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
};

struct ReferenceDifference {
    double dE, dL, dC, dH; // dH a magnitude
};

// CIEDE2000 with kL:kC:kH as Sharma, Wu and Dalal write it out.
inline ReferenceDifference reference_CIEDE2000(double L1, double a1, double b1, double L2, double a2, double b2,
                                               double kL, double kC, double kH)
{
    constexpr double pi = 3.14159265358979323846, deg = pi / 180;
    const double Cmean = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    const double G = 0.5 * (1 - std::sqrt(std::pow(Cmean, 7) / (std::pow(Cmean, 7) + std::pow(25.0, 7))));
    const double a1p = (1 + G) * a1, a2p = (1 + G) * a2;
    const double C1p = std::hypot(a1p, b1), C2p = std::hypot(a2p, b2);
    const auto hue = [&](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = std::atan2(b, a) / deg;
        return h < 0 ? h + 360 : h;
    };
    const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
    double dhp = 0;
    if (C1p * C2p != 0) {
        dhp = h2p - h1p;
        if (dhp > 180)
            dhp -= 360;
        else if (dhp < -180)
            dhp += 360;
    }
    const double dLp = L2 - L1, dCp = C2p - C1p;
    const double dHp = 2 * std::sqrt(C1p * C2p) * std::sin(dhp / 2 * deg);
    const double Lp = (L1 + L2) / 2, Cp = (C1p + C2p) / 2;
    double hp = h1p + h2p;
    if (C1p * C2p != 0) {
        if (std::fabs(h1p - h2p) <= 180)
            hp /= 2;
        else
            hp = h1p + h2p < 360 ? (hp + 360) / 2 : (hp - 360) / 2;
    }
    const double T = 1 - 0.17 * std::cos((hp - 30) * deg) + 0.24 * std::cos(2 * hp * deg) +
                     0.32 * std::cos((3 * hp + 6) * deg) - 0.20 * std::cos((4 * hp - 63) * deg);
    const double dTheta = 30 * std::exp(-std::pow((hp - 275) / 25, 2));
    const double RC = 2 * std::sqrt(std::pow(Cp, 7) / (std::pow(Cp, 7) + std::pow(25.0, 7)));
    const double SL = 1 + 0.015 * std::pow(Lp - 50, 2) / std::sqrt(20 + std::pow(Lp - 50, 2));
    const double SC = 1 + 0.045 * Cp, SH = 1 + 0.015 * Cp * T;
    const double RT = -std::sin(2 * dTheta * deg) * RC;
    const double l = dLp / (kL * SL), c = dCp / (kC * SC), h = dHp / (kH * SH);
    return {std::sqrt(l * l + c * c + h * h + RT * c * h), l, c, std::fabs(h)};
}

// CIE 1994, reference first: graphic arts kL 1, K1 0.045, K2 0.015; textiles 2, 0.048, 0.014.
inline ReferenceDifference reference_CIE1994(bool textiles, double L1, double a1, double b1, double L2, double a2,
                                             double b2)
{
    const double kL = textiles ? 2 : 1, K1 = textiles ? 0.048 : 0.045, K2 = textiles ? 0.014 : 0.015;
    const double C1 = std::hypot(a1, b1), C2 = std::hypot(a2, b2);
    const double dL = L2 - L1, dC = C2 - C1;
    const double dH2 = (a2 - a1) * (a2 - a1) + (b2 - b1) * (b2 - b1) - dC * dC;
    const double dH = dH2 > 0 ? std::sqrt(dH2) : 0;
    const double l = dL / kL, c = dC / (1 + K1 * C1), h = dH / (1 + K2 * C1);
    return {std::sqrt(l * l + c * c + h * h), l, c, h};
}

// CMC(l:c), reference first, its hue band and cosines from the hue angle.
inline ReferenceDifference reference_CMC(double L1, double a1, double b1, double L2, double a2, double b2, double l,
                                         double c)
{
    constexpr double pi = 3.14159265358979323846, deg = pi / 180;
    const double C1 = std::hypot(a1, b1), C2 = std::hypot(a2, b2);
    double h1 = C1 == 0 ? 0 : std::atan2(b1, a1) / deg;
    if (h1 < 0)
        h1 += 360;
    const double SL = L1 < 16 ? 0.511 : 0.040975 * L1 / (1 + 0.01765 * L1);
    const double SC = 0.0638 * C1 / (1 + 0.0131 * C1) + 0.638;
    const double F = std::sqrt(std::pow(C1, 4) / (std::pow(C1, 4) + 1900));
    const double T = 164 <= h1 && h1 <= 345 ? 0.56 + std::fabs(0.2 * std::cos((h1 + 168) * deg))
                                            : 0.36 + std::fabs(0.4 * std::cos((h1 + 35) * deg));
    const double SH = SC * (F * T + 1 - F);
    const double dC = C2 - C1;
    const double dH2 = (a2 - a1) * (a2 - a1) + (b2 - b1) * (b2 - b1) - dC * dC;
    const double dL = (L2 - L1) / (l * SL), dCw = dC / (c * SC), dH = (dH2 > 0 ? std::sqrt(dH2) : 0) / SH;
    return {std::sqrt(dL * dL + dCw * dCw + dH * dH), dL, dCw, dH};
}

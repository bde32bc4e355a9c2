#include "comparison/PublishedCIEDE2000.h"

#include <cmath>

namespace {

double square(double v) { return v * v; }

double radians(double degrees) { return degrees * kPi / 180.0; }

// C⁷ / (C⁷ + 25⁷).
double chromaRatio(double C)
{
    const double c7 = std::pow(C, 7);
    return c7 / (c7 + 6103515625.0);
}

// h′ in degrees in [0, 360); 0 for a colour of no chroma.
double hueDegrees(double b, double ap)
{
    if (ap == 0.0 && b == 0.0)
        return 0.0;
    const double h = std::atan2(b, ap) * 180.0 / kPi;
    return h < 0.0 ? h + 360.0 : h;
}

struct HueDifference {
    double delta; // Δh′, in [−180, 180]
    double mean;  // h̄′
};

// Δh′ and h̄′. Whether the hues lie more than 180° apart is read off the two
// a′b′ vectors, not off h2′ − h1′: each angle is rounded on its own, so for
// exactly opposite hues their difference lands either side of 180° (a pair
// read as floats does), and the branch moves h̄′ by 180°. Opposite vectors are
// the formula's |h2′ − h1′| ≤ 180 with equality.
HueDifference hueDifference(double a1p, double b1, double h1p, double a2p, double b2, double h2p)
{
    const double cross = a1p * b2 - b1 * a2p, dot = a1p * a2p + b1 * b2;
    const double between = std::atan2(cross, dot) * 180.0 / kPi;
    const double raw = h2p - h1p;
    const bool opposite = cross == 0.0 && dot < 0.0;
    if (opposite || std::fabs(raw - between) < 180.0)
        return {raw, (h1p + h2p) / 2.0};
    const double delta = raw > 0.0 ? raw - 360.0 : raw + 360.0;
    const double mean = h1p + h2p < 360.0 ? (h1p + h2p + 360.0) / 2.0 : (h1p + h2p - 360.0) / 2.0;
    return {delta, mean};
}

double weightT(double meanHue)
{
    return 1.0 - 0.17 * std::cos(radians(meanHue - 30.0)) + 0.24 * std::cos(radians(2.0 * meanHue)) +
           0.32 * std::cos(radians(3.0 * meanHue + 6.0)) - 0.20 * std::cos(radians(4.0 * meanHue - 63.0));
}

} // namespace

ColorDifferenceParts publishedCIEDE2000(ColorTuple reference, ColorTuple sample, const CIEDE2000Formula& factors)
{
    const double L1 = reference.c1, a1 = reference.c2, b1 = reference.c3;
    const double L2 = sample.c1, a2 = sample.c2, b2 = sample.c3;

    const double meanC = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
    const double G = 0.5 * (1.0 - std::sqrt(chromaRatio(meanC)));
    const double a1p = (1.0 + G) * a1, a2p = (1.0 + G) * a2;
    const double C1p = std::hypot(a1p, b1), C2p = std::hypot(a2p, b2);
    const double h1p = hueDegrees(b1, a1p), h2p = hueDegrees(b2, a2p);

    const bool achromatic = C1p * C2p == 0.0;
    const HueDifference hue = achromatic ? HueDifference{0.0, h1p + h2p} : hueDifference(a1p, b1, h1p, a2p, b2, h2p);

    const double dLp = L2 - L1;
    const double dCp = C2p - C1p;
    const double dHp = 2.0 * std::sqrt(C1p * C2p) * std::sin(radians(hue.delta / 2.0));

    const double meanL = (L1 + L2) / 2.0, meanCp = (C1p + C2p) / 2.0;
    const double SL = 1.0 + 0.015 * square(meanL - 50.0) / std::sqrt(20.0 + square(meanL - 50.0));
    const double SC = 1.0 + 0.045 * meanCp;
    const double SH = 1.0 + 0.015 * meanCp * weightT(hue.mean);
    const double dTheta = 30.0 * std::exp(-square((hue.mean - 275.0) / 25.0));
    const double RT = -2.0 * std::sqrt(chromaRatio(meanCp)) * std::sin(radians(2.0 * dTheta));

    const double l = dLp / (factors.kL * SL), c = dCp / (factors.kC * SC), h = dHp / (factors.kH * SH);
    return {std::sqrt(l * l + c * c + h * h + RT * c * h), l, c, std::fabs(h)};
}

#include "color/WhitenessYellowness.h"

#include <array>

WhitenessTint cie_whiteness_tint(const ColorTuple& XYZ, Chromaticity white, Observer observer)
{
    const double sum = XYZ.c1 + XYZ.c2 + XYZ.c3;
    const double x = XYZ.c1 / sum, y = XYZ.c2 / sum;
    const double tintFactor = observer == Observer::CIE1964_10deg ? 900 : 1000;
    return {XYZ.c2 + 800 * (white.x - x) + 1700 * (white.y - y), tintFactor * (white.x - x) - 650 * (white.y - y)};
}

std::optional<double> yellowness_ASTM_E313(const ColorTuple& XYZ, IlluminantObserver choice)
{
    struct Coefficients {
        IlluminantObserver choice;
        double Cx, Cz;
    };
    // ASTM E313-15e1, table 1.
    static constexpr std::array<Coefficients, 4> kCoefficients = {{
        {{Illuminant::C, Observer::CIE1931_2deg}, 1.2769, 1.0592},
        {{Illuminant::C, Observer::CIE1964_10deg}, 1.2871, 1.0781},
        {{Illuminant::D65, Observer::CIE1931_2deg}, 1.2985, 1.1335},
        {{Illuminant::D65, Observer::CIE1964_10deg}, 1.3013, 1.1498},
    }};
    for (const Coefficients& c : kCoefficients)
        if (c.choice == choice)
            return 100 * (c.Cx * XYZ.c1 - c.Cz * XYZ.c3) / XYZ.c2;
    return std::nullopt;
}

double yellowness_ASTM_D1925(const ColorTuple& XYZ) { return 100 * (1.28 * XYZ.c1 - 1.06 * XYZ.c3) / XYZ.c2; }

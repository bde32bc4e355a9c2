#include "app/ColorComparison.h"

#include "color/ColorDifference.h"

#include <cmath>

ColorComparison compareLabColors(ColorTuple reference, ColorTuple sample)
{
    constexpr double l = 2.0, c = 1.0;
    const ColorTuple lch1 = LCHab_from_Lab_exact(reference);
    const ColorTuple lch2 = LCHab_from_Lab_exact(sample);
    return {
        delta_E_LCh_CMC(lch1, lch2, l, c),
        delta_L_LCh_CMC(lch1, lch2, l),
        delta_C_LCh_CMC(lch1, lch2, c),
        delta_H_LCh_CMC(lch1, lch2),
        degrees_from_radians(angular_distance(lch1.c3, lch2.c3, kTwoPi)),
    };
}

bool withinTolerance(float delta_E, float tolerance) { return tolerance >= std::fabs(delta_E); }

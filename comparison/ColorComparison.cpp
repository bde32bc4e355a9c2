#include "comparison/ColorComparison.h"

#include "comparison/PublishedCIEDE2000.h"
#include "color/ColorDifference.h"

#include <cmath>

namespace {

ColorComparison withHueAngle(ColorDifferenceParts parts, double delta_H_deg)
{
    return {parts.delta_E, parts.delta_L, parts.delta_C, parts.delta_H, delta_H_deg};
}

} // namespace

ColorComparison compareLabColors(ColorTuple reference, ColorTuple sample, const DifferenceFormula& formula)
{
    const ColorTuple lch1 = LCHab_from_Lab_exact(reference);
    const ColorTuple lch2 = LCHab_from_Lab_exact(sample);
    const double delta_H_deg = degrees_from_radians(angular_distance(lch1.c3, lch2.c3, kTwoPi));
    return std::visit(
        FormulaVisitor{
            [&](const CMCFormula& f) {
                return ColorComparison{
                    delta_E_LCh_CMC(lch1, lch2, f.l, f.c), delta_L_LCh_CMC(lch1, lch2, f.l),
                    delta_C_LCh_CMC(lch1, lch2, f.c),      delta_H_LCh_CMC(lch1, lch2),
                    delta_H_deg,
                };
            },
            [&](const CIEDE2000Formula& f) {
                return withHueAngle(publishedCIEDE2000(reference, sample, f), delta_H_deg);
            },
            [&](const CIE1994Formula& f) {
                return withHueAngle(delta_Lab_CIE1994_parts(f.textiles ? 1 : 0, reference, sample), delta_H_deg);
            },
            [&](const CIE1976Formula&) {
                return ColorComparison{
                    delta_E_Lab_CIE1976(reference, sample), delta_L_Lab_CIE1976(reference, sample),
                    delta_C_Lab_CIE1976(reference, sample), delta_H_Lab_CIE1976(reference, sample),
                    delta_H_deg,
                };
            },
        },
        formula);
}

bool withinTolerance(float delta_E, float tolerance) { return tolerance >= std::fabs(delta_E); }

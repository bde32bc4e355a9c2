// The comparison of a sample with a reference colour, as the window and the
// command line both show it: the chosen formula's difference with its
// lightness, chroma and hue parts, and the hue-angle difference, all weighted
// by the reference. By default CMC(2:1) with each colour's hue its exact
// angle: the CMC hue term rebuilds a* and b* from it, so an approximate hue
// would move ΔE itself. CIEDE2000 is the formula as its authors publish it.
#pragma once

#include "comparison/DifferenceFormula.h"
#include "color/ColorBasics.h"

struct ColorComparison {
    double delta_E;
    double delta_L;
    double delta_C;
    double delta_H;     // a magnitude
    double delta_H_deg; // sample minus reference, in (−180, 180]
};

ColorComparison compareLabColors(ColorTuple reference, ColorTuple sample, const DifferenceFormula& formula = {});

// The tolerance is the largest ΔE that still matches; compared in 32-bit floats.
// A NaN never matches.
bool withinTolerance(float delta_E, float tolerance);

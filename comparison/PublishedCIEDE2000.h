// CIEDE2000 as Sharma, Wu and Dalal publish it, with its parametric factors:
// the difference the comparison reports. It departs from the colour library's
// delta_E_Lab_CIE2000 where that one keeps a rule of its own: the mean hue
// takes 360 off when h1′ + h2′ ≥ 360 instead of always adding it, and it is
// h1′ + h2′ when either chroma is 0.
#pragma once

#include "comparison/DifferenceFormula.h"
#include "color/ColorDifference.h"

// ΔE00 with ΔL′/(kL·SL), ΔC′/(kC·SC) and |ΔH′|/(kH·SH); the rotation term
// takes ΔH′ with its sign. The factors must be positive.
ColorDifferenceParts publishedCIEDE2000(ColorTuple reference, ColorTuple sample, const CIEDE2000Formula& factors);

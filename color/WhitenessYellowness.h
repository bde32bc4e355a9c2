// Indices of white and near-white materials from their tristimulus values
// (Y = 100 for the perfect diffuser): CIE whiteness and tint (CIE 15:2004),
// ASTM E313 and ASTM D1925 yellowness. Each index belongs to its own
// illuminant and observer; the caller computes the XYZ under it.
#pragma once

#include "color/ColorBasics.h"
#include "color/Reflectance.h"

#include <optional>

struct WhitenessTint {
    double whiteness; // W: 100 for the perfect diffuser, higher is bluer
    double tint;      // T: positive greenish, negative reddish
};

// CIE 15:2004: W = Y + 800 (xn − x) + 1700 (yn − y) and T = 1000 (xn − x) −
// 650 (yn − y), the tint's factor 900 for the 10° observer, (xn, yn) the
// perfect diffuser's chromaticity under the same illuminant and observer. CIE
// recommends them for D65 and for 40 < W < 5Y − 280, −4 < T < 2; outside that
// the figures are computed all the same.
WhitenessTint cie_whiteness_tint(const ColorTuple& XYZ, Chromaticity white, Observer observer);

// ASTM E313: YI = 100 (Cx X − Cz Z) / Y with the coefficients of the
// illuminant and observer (E313-15e1 gives them for C and D65, 2° and 10°);
// none for another illuminant.
std::optional<double> yellowness_ASTM_E313(const ColorTuple& XYZ, IlluminantObserver choice);

// ASTM D1925: YI = 100 (1.28 X − 1.06 Z) / Y, for XYZ under C/2°.
double yellowness_ASTM_D1925(const ColorTuple& XYZ);

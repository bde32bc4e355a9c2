// CIELAB's cylindrical form LCh(ab) and the colour differences: CIE 1976,
// CIE 1994, CIEDE2000 and CMC(l:c), plus the two CIELUV distances.
//
// The first record is always the reference and the second the sample; weights
// come from the reference alone. Signed components are sample minus reference;
// hue components are magnitudes.
#pragma once

#include "color/ColorBasics.h"

#include <cstdint>

// Hue from fast_atan2, in radians: an achromatic colour gets about pi/2.
ColorTuple LCHab_from_Lab(ColorTuple lab);
// Hue from the exact arc tangent, in (−π, π]; a colour of chroma 0 gets hue 0.
ColorTuple LCHab_from_Lab_exact(ColorTuple lab);
ColorTuple Lab_from_LCHab(ColorTuple lch);

double delta_E_Lab_CIE1976(ColorTuple lab1, ColorTuple lab2);
double delta_L_Lab_CIE1976(ColorTuple lab1, ColorTuple lab2);
double delta_C_Lab_CIE1976(ColorTuple lab1, ColorTuple lab2);
double delta_H_Lab_CIE1976(ColorTuple lab1, ColorTuple lab2);

// A difference and the three weighted terms it is made of: lightness and
// chroma signed, hue a magnitude.
struct ColorDifferenceParts {
    double delta_E;
    double delta_L;
    double delta_C;
    double delta_H;
};

// application 1 is textiles; any other value graphic arts.
double delta_E_Lab_CIE1994(uint8_t application, ColorTuple lab1, ColorTuple lab2);
// ΔE*94 with ΔL*/(kL·SL), ΔC*/SC and ΔH*/SH; SL = 1, SC = 1 + K1·C1, SH = 1 + K2·C1.
ColorDifferenceParts delta_Lab_CIE1994_parts(uint8_t application, ColorTuple lab1, ColorTuple lab2);
// CIEDE2000 with kL = kC = kH = 1.
double delta_E_Lab_CIE2000(ColorTuple lab1, ColorTuple lab2);
double delta_E_Lab_CMC(ColorTuple lab1, ColorTuple lab2, double l, double c);

// CMC from LCh(ab) records, hue in radians, chroma not negative.
double delta_L_LCh_CMC(ColorTuple lch1, ColorTuple lch2, double l);
double delta_C_LCh_CMC(ColorTuple lch1, ColorTuple lch2, double c);
double delta_H_LCh_CMC(ColorTuple lch1, ColorTuple lch2);
double delta_E_LCh_CMC(ColorTuple lch1, ColorTuple lch2, double l, double c);

double deltaE_Luv(ColorTuple luv1, ColorTuple luv2);
// Distance in the c2/c3 plane; c1 is ignored.
double deltaE_uv(ColorTuple luv1, ColorTuple luv2);

// Colour records shared by the whole library, and the scalar, angle and
// wrapping helpers the rest of it builds on.
#pragma once

#include <cstdint>

// Three components of a colour model and an opacity. Which model a record holds
// is known only from the function that produced it.
struct ColorTuple {
    double c1;
    double c2;
    double c3;
    double alpha;

    // The application's names for a CIELAB colour: L*, a*, b* and alpha.
    double& L() { return c1; }
    double& A() { return c2; }
    double& B() { return c3; }
    double& a() { return alpha; }
    double L() const { return c1; }
    double A() const { return c2; }
    double B() const { return c3; }
    double a() const { return alpha; }
};

// XYZ or xyY, without an opacity.
struct ColorTriple {
    double c1;
    double c2;
    double c3;
};

// CIE 1931 (x, y); also (u, v) and (u', v') pairs, first coordinate in x.
struct Chromaticity {
    double x;
    double y;
};

// Row-major: element (i, j) at m[3 * i + j]; applied to column vectors.
struct Matrix3x3 {
    double m[9];
};

// One spectrum sample. A spectrum is an ascending array of these; its creator
// owns it and releases it with free().
struct spectral_nm_e {
    uint32_t wavelength;
    double value;
};

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

uint8_t quantized_char_from_normalized_float(float v);
uint16_t quantized_short_from_normalized_float(float v);

double radians_from_degrees(double d);
double degrees_from_radians(double r);
double radians_from_normalized(double n);
double degrees_from_normalized(double n);
double normalized_from_radians(double r);
double normalized_from_degrees(double d);

// Signed b - a reduced to (-period/2, period/2].
double angular_distance(double a, double b, double period);
double angle_between_3_points(double x0, double y0, double x1, double y1, double x2, double y2);

// Arc-tangent approximations; their exact values are relied on by the hue
// computations, so they must never be swapped for atan2.
float fast_atan2f(float y, float x);
double fast_atan2(double y, double x);
double fast_atan2_Hastings(double y, double x);

double wrap(double value, double lo, double hi);
double wrap2(double value, double lo, double hi);
double wrapPosNegPI(double a);
double wrapTwoPI(double a);
double wrapPosNeg180(double a);
double wrap360(double a);
double wrapZeroOne(double a);

double remap(double v, double inLo, double inHi, double outLo, double outHi);
float blendf(float a, float b, float t);
double blend(double a, double b, double t);
void clampf(float* p, float lo, float hi);
void clamp(double* p, double lo, double hi);

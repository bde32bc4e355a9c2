// Per-pixel RGB utilities: bringing colours back into gamut, 8- and 16-bit
// channels and packed 32-bit pixels, luminance and luma weights, the sRGB and
// Rec. 709 transfer functions, normalised CIE lightness, power-law gammas and
// alpha premultiplication.
//
// Records hold red, green, blue in c1..c3; whether linear or encoded is up to
// the caller. The in-place functions leave alpha alone unless they say otherwise.
#pragma once

#include "color/ColorBasics.h"

#include <cstdint>

// A channel a hair outside [0, 1] snaps to it (less than 1.5/65535 below 0 or
// 0.5/65535 above 1); any further out turns red, green and blue black.
void rgb_clamp_to_black(ColorTuple* rgb);
// Red, green, blue and alpha each clamped to [0, 1].
void rgb_clamp_to_gamut(ColorTuple* rgb);
// Red, green, blue rescaled together so that [min(m, 0), max(M, 1)] fits [0, 1].
void rgb_scale_to_gamut(ColorTuple* rgb);
// Red, green, blue stretched to span [0, 1]; a grey gives NaN.
void rgb_saturate(ColorTuple* rgb);

void rgb_sRGB_to_linear(ColorTuple* rgb);
void rgb_linear_to_sRGB(ColorTuple* rgb);
void rgb_Rec709_to_linear(ColorTuple* rgb);
void rgb_linear_to_Rec709(ColorTuple* rgb);

// Each channel raised to gamma.
void rgb_display_gamma_to_linear(ColorTuple* rgb, double gamma);
void rgb_linear_to_image_gamma(ColorTuple* rgb, double gamma);
// Each channel raised to 1 / gamma.
void rgb_image_gamma_to_linear(ColorTuple* rgb, double gamma);
void rgb_linear_to_display_gamma(ColorTuple* rgb, double gamma);

void rgb_premultiply_alpha(ColorTuple* rgb);
// Does nothing unless alpha > 0.
void rgb_unpremultiply_alpha(ColorTuple* rgb);

// Rec. 709 transfer function on a single value.
void E709_to_linear(double* v);
void linear_to_E709(double* v);

// Channels rounded to 0..255 (0..65535); out-of-range values wrap, not clamp.
// The alpha pointer may be null.
void rgb_float_to_chars(uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a, ColorTuple rgb);
void rgb_float_to_shorts(uint16_t* r, uint16_t* g, uint16_t* b, uint16_t* a, ColorTuple rgb);
void chars_to_rgb_float(uint8_t r, uint8_t g, uint8_t b, uint8_t a, ColorTuple* rgb);
void shorts_to_rgb_float(uint16_t r, uint16_t g, uint16_t b, uint16_t a, ColorTuple* rgb);
ColorTuple rgb_float_from_chars(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
ColorTuple rgb_float_from_shorts(uint16_t r, uint16_t g, uint16_t b, uint16_t a);

// Packed pixel: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
ColorTuple rgb_float_from_rgb_char(uint32_t packed);
// Each channel in [0, 1] falls into one of 256 equal bins.
uint32_t rgb_char_from_rgb_float(ColorTuple rgb);

// Luminance from linear RGB, luma from non-linear RGB.
double luminance_from_linear_NTSC(double r, double g, double b);
double luma_from_gamma_NTSC(double r, double g, double b);
double luma_from_gamma_SMPTE_240M(double r, double g, double b);
double luminance_from_linear_sRGB(double r, double g, double b);
double luma_from_gamma_sRGB(double r, double g, double b);

// CIE lightness L*/100 of luminance Y under a white of luminance Yn, and back.
double lightness_from_luminance(double Y, double Yn);
double luminance_from_lightness(double L);

#include "color/RGBEncoding.h"

#include "color/CIELabLuv.h"
#include "color/Truncation.h"

#include <algorithm>
#include <cmath>

namespace {

template <typename Transfer>
void on_red_green_blue(ColorTuple* rgb, Transfer transfer)
{
    rgb->c1 = transfer(rgb->c1);
    rgb->c2 = transfer(rgb->c2);
    rgb->c3 = transfer(rgb->c3);
}

double smallest_channel(const ColorTuple& rgb) { return std::min(std::min(rgb.c1, rgb.c2), rgb.c3); }
double largest_channel(const ColorTuple& rgb) { return std::max(std::max(rgb.c1, rgb.c2), rgb.c3); }

// v in 16-bit steps, rounded half up but truncated toward zero, divided back in
// single precision.
double nearest_16_bit_step(double v)
{
    return static_cast<float>(truncated_to_int32(v * 65535.0 + 0.5)) / 65535.0f;
}

bool outside_unit_range(double v) { return v < 0.0 || v > 1.0; }

// The linear branches include their thresholds, and take every negative value.
double sRGB_to_linear(double v)
{
    if (v <= 0.04045)
        return v / 12.92;
    return std::pow((v + 0.055) / 1.055, 2.4);
}

double linear_to_sRGB(double v)
{
    if (v <= 0.0031308)
        return 12.92 * v;
    return 1.055 * std::pow(v, 0.4166666666666667) - 0.055;
}

double Rec709_to_linear(double v)
{
    if (v <= 0.081)
        return v / 4.5;
    return std::pow((v + 0.099) / 1.099, 2.2222222222222223);
}

double linear_to_Rec709(double v)
{
    if (v <= 0.018)
        return 4.5 * v;
    return 1.099 * std::pow(v, 0.45) - 0.099;
}

void raise_to(ColorTuple* rgb, double exponent)
{
    on_red_green_blue(rgb, [exponent](double v) { return std::pow(v, exponent); });
}

// trunc(v * scale + 0.5), of which the caller keeps the low bits.
int32_t rounded_channel(double v, double scale) { return truncated_to_int32(v * scale + 0.5); }

uint8_t low_byte(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }
uint16_t low_word(int32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }

double weighted_sum(double r, double g, double b, double wr, double wg, double wb)
{
    return wr * r + wg * g + wb * b;
}

} // namespace

void rgb_clamp_to_black(ColorTuple* rgb)
{
    for (double* channel : {&rgb->c1, &rgb->c2, &rgb->c3}) {
        if (!outside_unit_range(*channel))
            continue;
        *channel = nearest_16_bit_step(*channel);
        if (outside_unit_range(*channel)) {
            rgb->c1 = rgb->c2 = rgb->c3 = 0.0;
            return;
        }
    }
}

void rgb_clamp_to_gamut(ColorTuple* rgb)
{
    for (double* v : {&rgb->c1, &rgb->c2, &rgb->c3, &rgb->alpha})
        clamp(v, 0.0, 1.0);
}

void rgb_scale_to_gamut(ColorTuple* rgb)
{
    const double m = smallest_channel(*rgb), M = largest_channel(*rgb);
    if (m >= 0.0 && M <= 1.0)
        return;
    const double lo = std::min(m, 0.0), hi = std::max(M, 1.0);
    on_red_green_blue(rgb, [lo, hi](double v) { return (v - lo) / (hi - lo); });
}

void rgb_saturate(ColorTuple* rgb)
{
    const double m = smallest_channel(*rgb), M = largest_channel(*rgb);
    on_red_green_blue(rgb, [m, M](double v) { return (v - m) / (M - m); });
}

void rgb_sRGB_to_linear(ColorTuple* rgb) { on_red_green_blue(rgb, sRGB_to_linear); }
void rgb_linear_to_sRGB(ColorTuple* rgb) { on_red_green_blue(rgb, linear_to_sRGB); }
void rgb_Rec709_to_linear(ColorTuple* rgb) { on_red_green_blue(rgb, Rec709_to_linear); }
void rgb_linear_to_Rec709(ColorTuple* rgb) { on_red_green_blue(rgb, linear_to_Rec709); }

void rgb_display_gamma_to_linear(ColorTuple* rgb, double gamma) { raise_to(rgb, gamma); }
void rgb_linear_to_image_gamma(ColorTuple* rgb, double gamma) { raise_to(rgb, gamma); }
void rgb_image_gamma_to_linear(ColorTuple* rgb, double gamma) { raise_to(rgb, 1.0 / gamma); }
void rgb_linear_to_display_gamma(ColorTuple* rgb, double gamma) { raise_to(rgb, 1.0 / gamma); }

void rgb_premultiply_alpha(ColorTuple* rgb)
{
    const double alpha = rgb->alpha;
    on_red_green_blue(rgb, [alpha](double v) { return v * alpha; });
}

void rgb_unpremultiply_alpha(ColorTuple* rgb)
{
    const double alpha = rgb->alpha;
    if (alpha > 0.0)
        on_red_green_blue(rgb, [alpha](double v) { return v / alpha; });
}

void E709_to_linear(double* v) { *v = Rec709_to_linear(*v); }
void linear_to_E709(double* v) { *v = linear_to_Rec709(*v); }

void rgb_float_to_chars(uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a, ColorTuple rgb)
{
    *r = low_byte(rounded_channel(rgb.c1, 255.0));
    *g = low_byte(rounded_channel(rgb.c2, 255.0));
    *b = low_byte(rounded_channel(rgb.c3, 255.0));
    if (a)
        *a = low_byte(rounded_channel(rgb.alpha, 255.0));
}

void rgb_float_to_shorts(uint16_t* r, uint16_t* g, uint16_t* b, uint16_t* a, ColorTuple rgb)
{
    *r = low_word(rounded_channel(rgb.c1, 65535.0));
    *g = low_word(rounded_channel(rgb.c2, 65535.0));
    *b = low_word(rounded_channel(rgb.c3, 65535.0));
    if (a)
        *a = low_word(rounded_channel(rgb.alpha, 65535.0));
}

void chars_to_rgb_float(uint8_t r, uint8_t g, uint8_t b, uint8_t a, ColorTuple* rgb)
{
    *rgb = rgb_float_from_chars(r, g, b, a);
}

void shorts_to_rgb_float(uint16_t r, uint16_t g, uint16_t b, uint16_t a, ColorTuple* rgb)
{
    *rgb = rgb_float_from_shorts(r, g, b, a);
}

ColorTuple rgb_float_from_chars(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}

ColorTuple rgb_float_from_shorts(uint16_t r, uint16_t g, uint16_t b, uint16_t a)
{
    return {r / 65535.0, g / 65535.0, b / 65535.0, a / 65535.0};
}

ColorTuple rgb_float_from_rgb_char(uint32_t packed)
{
    return rgb_float_from_chars(static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
                                static_cast<uint8_t>((packed >> 16) & 0xFF), static_cast<uint8_t>(packed >> 24));
}

uint32_t rgb_char_from_rgb_float(ColorTuple rgb)
{
    // The largest double below 256, so that 1 lands in the top bin, not on 256.
    constexpr double kMultiplier = 255.99999999999997;
    static_assert(256.0 - kMultiplier == 0x1p-45);
    const auto channel = [](double v) { return static_cast<uint32_t>(truncated_to_int32(v * kMultiplier)); };
    // Alpha keeps all its bits: those above the low 8 fall off the top.
    return (channel(rgb.c1) & 0xFF) | (channel(rgb.c2) & 0xFF) << 8 | (channel(rgb.c3) & 0xFF) << 16
           | channel(rgb.alpha) << 24;
}

double luminance_from_linear_NTSC(double r, double g, double b) { return weighted_sum(r, g, b, 0.299, 0.5864, 0.1146); }
double luma_from_gamma_NTSC(double r, double g, double b) { return luminance_from_linear_NTSC(r, g, b); }

double luma_from_gamma_SMPTE_240M(double r, double g, double b)
{
    return weighted_sum(r, g, b, 0.2124, 0.7011, 0.0866);
}

double luminance_from_linear_sRGB(double r, double g, double b)
{
    return weighted_sum(r, g, b, 0.212671, 0.71516, 0.072169);
}

double luma_from_gamma_sRGB(double r, double g, double b) { return luminance_from_linear_sRGB(r, g, b); }

double lightness_from_luminance(double Y, double Yn)
{
    const double t = Y / Yn;
    if (t <= gCIEStandardIntentE)
        return t * gCIEStandardIntentK / 100.0;
    return 1.16 * std::pow(t, 0.3333333333333333) - 0.16;
}

double luminance_from_lightness(double L)
{
    // 1/9.03, close to but not 100/κ: the branches meet only to within 3e-6.
    constexpr double kLinearSlope = 0.1107419712070875;
    if (L > 0.08) // ((L + 0.16) / 1.16)³, expanded
        return ((0.6406576735413507 * L + 0.3075156832998482) * L + 0.04920250932797572) * L + 0.002624133830825372;
    return L * kLinearSlope;
}

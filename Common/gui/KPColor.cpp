/*
 * Makes colour values of several families and turns them into what Qt can paint. The factories fix
 * the number and order of components for each family, and rgbaComponents relies on that when it
 * indexes them unchecked. The solid colour and brush are both derived from its answer, while a
 * pattern bypasses it and paints from its image.
 */
#include "Common/gui/KPColor.h"

#include <algorithm>

namespace {

// Values outside the range move to its nearest end: 1.5 becomes 1 and -0.2 becomes 0.
double unit(double v) { return std::clamp(v, 0.0, 1.0); }

} // namespace

KPColor::KPColor(KPColorSpaceName name, std::vector<double> components)
    : name_(name), components_(std::move(components))
{
}

KPColor KPColor::colorWithDeviceRed(double red, double green, double blue, double alpha)
{
    return {KPColorSpaceName::DeviceRGB, {unit(red), unit(green), unit(blue), unit(alpha)}};
}

KPColor KPColor::colorWithCalibratedRed(double red, double green, double blue, double alpha)
{
    return {KPColorSpaceName::CalibratedRGB, {unit(red), unit(green), unit(blue), unit(alpha)}};
}

KPColor KPColor::colorWithDeviceWhite(double white, double alpha)
{
    return {KPColorSpaceName::DeviceWhite, {unit(white), unit(alpha)}};
}

KPColor KPColor::colorWithCalibratedWhite(double white, double alpha)
{
    return {KPColorSpaceName::CalibratedWhite, {unit(white), unit(alpha)}};
}

KPColor KPColor::colorWithDeviceCyan(double cyan, double magenta, double yellow, double black, double alpha)
{
    return {KPColorSpaceName::DeviceCMYK, {unit(cyan), unit(magenta), unit(yellow), unit(black), unit(alpha)}};
}

KPColor KPColor::colorWithLabColor(const CGColor& labColor, const std::array<double, 3>& displayRGB)
{
    // The source colour must have at least four components, as they are read without a check. Only
    // alpha is limited, because L*, a* and b* do not run from 0 to 1.
    const std::vector<double>& lab = labColor.components;
    KPColor color(KPColorSpaceName::Lab, {lab[0], lab[1], lab[2], unit(lab[3])});
    color.labSpace_ = labColor.space;
    // The display's RGB is kept beside the Lab figures because rgbaComponents answers it directly
    // and does no conversion.
    color.displayRGB_ = {unit(displayRGB[0]), unit(displayRGB[1]), unit(displayRGB[2])};
    return color;
}

KPColor KPColor::colorWithPatternImage(const QImage& image)
{
    KPColor color(KPColorSpaceName::Pattern, {});
    color.pattern_ = image;
    return color;
}

KPColor KPColor::blackColor() { return colorWithCalibratedWhite(0.0, 1.0); }

std::optional<std::array<double, 4>> KPColor::rgbaComponents() const
{
    const std::vector<double>& c = components_;
    switch (name_) {
    case KPColorSpaceName::DeviceRGB:
    case KPColorSpaceName::CalibratedRGB: return std::array{c[0], c[1], c[2], c[3]};
    case KPColorSpaceName::DeviceWhite:
    case KPColorSpaceName::CalibratedWhite: return std::array{c[0], c[0], c[0], c[1]};
    case KPColorSpaceName::DeviceCMYK:
        // Black darkens each channel in proportion: cyan 0.2 with black 0.5 gives red 0.8 × 0.5 =
        // 0.4.
        return std::array{(1.0 - c[0]) * (1.0 - c[3]), (1.0 - c[1]) * (1.0 - c[3]), (1.0 - c[2]) * (1.0 - c[3]), c[4]};
    case KPColorSpaceName::Lab: return std::array{displayRGB_[0], displayRGB_[1], displayRGB_[2], c[3]};
    case KPColorSpaceName::Pattern: break;
    }
    return std::nullopt;
}

QColor KPColor::toQColor() const
{
    const std::optional<std::array<double, 4>> rgba = rgbaComponents();
    if (!rgba)
        return {};
    const auto [r, g, b, a] = *rgba;
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
}

QBrush KPColor::toQBrush() const
{
    // Patterns are sorted out first, since toQColor has only an invalid colour for them. A null
    // pattern image gives the default brush, which fills nothing.
    if (name_ != KPColorSpaceName::Pattern)
        return QBrush(toQColor());
    return pattern_.isNull() ? QBrush() : QBrush(pattern_);
}

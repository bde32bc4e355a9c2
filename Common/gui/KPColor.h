// The platform's colour and colour-space values. A colour keeps the family of
// its colour space (device or calibrated RGB and white, device CMYK, a Lab
// space, pattern) and its components in that family's order, alpha last.
//
// Qt paints RGB without colour management, so device RGB and calibrated RGB
// are the same numbers here, and a white is the grey of three equal RGB
// components. Only the Lab colours are managed: each carries the RGB that the
// display's profile gives it.
#pragma once

#include "Common/gui/GraphicsColor.h"

#include <QBrush>
#include <QColor>
#include <QImage>

#include <array>
#include <optional>
#include <vector>

enum class KPColorSpaceName {
    DeviceRGB,
    CalibratedRGB,
    DeviceWhite,
    CalibratedWhite,
    DeviceCMYK,
    Lab,
    Pattern,
};

// A colour-space object: the graphics-layer space it wraps.
struct KPColorSpace {
    CGColorSpace cgColorSpace;

    ColorSpaceModel colorSpaceModel() const { return cgColorSpace.model(); }
};

class KPColor {
public:
    // Components are limited to [0, 1].
    static KPColor colorWithDeviceRed(double red, double green, double blue, double alpha);
    static KPColor colorWithCalibratedRed(double red, double green, double blue, double alpha);
    static KPColor colorWithDeviceWhite(double white, double alpha);
    static KPColor colorWithCalibratedWhite(double white, double alpha);
    static KPColor colorWithDeviceCyan(double cyan, double magenta, double yellow, double black, double alpha);
    // A colour of a Lab space (L*, a*, b*, alpha; alpha limited to [0, 1]) that
    // the display shows as displayRGB.
    static KPColor colorWithLabColor(const CGColor& labColor, const std::array<double, 3>& displayRGB);
    // Paints by repeating the image.
    static KPColor colorWithPatternImage(const QImage& image);
    // Calibrated white 0, alpha 1.
    static KPColor blackColor();

    KPColorSpaceName colorSpaceName() const { return name_; }
    // Empty for a pattern.
    const std::vector<double>& components() const { return components_; }
    // The Lab space of a Lab colour; none for the other families.
    const CGColorSpace* labColorSpace() const { return labSpace_ ? &*labSpace_ : nullptr; }
    const QImage& patternImage() const { return pattern_; }

    // Red, green, blue and alpha: white as grey, CMYK by the naive formula,
    // Lab as its display RGB. None for a pattern.
    std::optional<std::array<double, 4>> rgbaComponents() const;
    // What a painter shows: the RGB above, 16 bits a channel; invalid for a pattern.
    QColor toQColor() const;
    // A solid brush of toQColor, or the pattern's tiled image.
    QBrush toQBrush() const;

private:
    KPColor(KPColorSpaceName name, std::vector<double> components);

    KPColorSpaceName name_;
    std::vector<double> components_;
    std::optional<CGColorSpace> labSpace_;
    std::array<double, 3> displayRGB_{};
    QImage pattern_;
};

// The graphics layer's colour spaces and colours. A space is a device space of
// a model, a calibrated space or one made from an ICC profile, or a CIELAB
// space with its white point; a colour is a space and its components, alpha
// last.
#pragma once

#include "color/ColorBasics.h"
#include "color/RGBWorkingSpaces.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct CGColorSpace {
    // Model and ICC profile, shared by the copies of a space; a device space
    // has no profile.
    std::shared_ptr<const ColorSpace> definition;
    // CIELAB spaces only.
    ColorTriple whitePoint{};
    ColorTriple blackPoint{};
    std::array<double, 4> range{}; // a* min, a* max, b* min, b* max

    ColorSpaceModel model() const;
    bool isDevice() const;
    // Without alpha.
    int numberOfComponents() const;
};

struct CGColor {
    CGColorSpace space;
    std::vector<double> components; // the space's, then alpha
};

CGColorSpace CGColorSpaceCreateDeviceRGB();
CGColorSpace CGColorSpaceCreateDeviceGray();
CGColorSpace CGColorSpaceCreateDeviceCMYK();
// The calibrated spaces of a Qt desktop: sRGB, and grey with sRGB's tone curve.
CGColorSpace CGColorSpaceCreateCalibratedRGB();
CGColorSpace CGColorSpaceCreateCalibratedGray();
// None for bytes that are not a grey, RGB, CMYK or Lab profile.
std::optional<CGColorSpace> CGColorSpaceCreateWithICCProfile(std::vector<uint8_t> profile);
// A CIELAB space over a Little CMS Lab profile. None for a white point other
// than (X > 0, 1, Z > 0), a negative or non-finite black point, an empty range,
// or a profile Little CMS cannot make.
std::optional<CGColorSpace> CGColorSpaceCreateLab(const double whitePoint[3], const double blackPoint[3],
                                                  const double range[4]);

// None without a space, with other than the space's components and alpha, or
// with a component that is not a finite number.
std::optional<CGColor> CGColorCreate(const CGColorSpace* space, std::span<const double> components);

// The graphics layer's constant clear colour: calibrated grey 0, alpha 0.
const CGColor& kCGColorClear();

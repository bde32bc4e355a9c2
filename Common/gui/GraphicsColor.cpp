/*
 * Builds the colour spaces and colours of the graphics layer, returning nullopt for input that
 * fails its checks. Each space factory goes through spaceOf, which puts a model and its profile
 * bytes behind one shared pointer; the queries on a space read that definition back.
 * CGColorSpaceCreateLab also fills in the Lab fields, and CGColorCreate uses the space's component
 * count to check what it is given.
 */
#include "Common/gui/GraphicsColor.h"

#include "Common/gui/ICCProfiles.h"
#include "color/icc/ICCProfileSpaces.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets only the definition. The Lab fields stay zero unless CGColorSpaceCreateLab writes them
// afterwards.
CGColorSpace spaceOf(ColorSpace definition) { return {std::make_shared<const ColorSpace>(std::move(definition))}; }

bool allFinite(std::span<const double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool isLabWhitePoint(const double white[3])
{
    // Y must be exactly 1: {0.9642, 1.0, 0.8249} passes, while the same white scaled to Y = 100
    // fails.
    return allFinite({white, 3}) && white[0] > 0.0 && white[1] == 1.0 && white[2] > 0.0;
}

bool isLabBlackPoint(const double black[3])
{
    return allFinite({black, 3}) && std::all_of(black, black + 3, [](double v) { return v >= 0.0; });
}

bool isLabRange(const double range[4]) { return allFinite({range, 4}) && range[0] < range[1] && range[2] < range[3]; }

// Little CMS takes the profile's white point as a chromaticity.
std::vector<uint8_t> labProfileWithWhitePoint(const double white[3])
{
    const cmsCIEXYZ whiteXYZ = {white[0], white[1], white[2]};
    cmsCIExyY whitexyY;
    // Divides by X + Y + Z, which isLabWhitePoint has made positive: {0.95, 1.0, 1.09} sums to
    // 3.04, giving x = 0.3125 and y = 0.329.
    cmsXYZ2xyY(&whitexyY, &whiteXYZ);
    const LCMSProfile profile(cmsCreateLab4Profile(&whitexyY));
    return KPICCProfileBytes(profile.get());
}

} // namespace

ColorSpaceModel CGColorSpace::model() const { return definition ? definition->model : ColorSpaceModel::Unknown; }

// A space without a definition counts as a device space too, though its model is Unknown and it
// has 0 components.
bool CGColorSpace::isDevice() const { return !definition || definition->iccProfile.empty(); }

int CGColorSpace::numberOfComponents() const
{
    switch (model()) {
    case ColorSpaceModel::Gray: return 1;
    case ColorSpaceModel::RGB: return 3;
    case ColorSpaceModel::CMYK: return 4;
    case ColorSpaceModel::Lab: return 3;
    default: return 0;
    }
}

CGColorSpace CGColorSpaceCreateDeviceRGB() { return spaceOf({ColorSpaceModel::RGB, {}}); }

CGColorSpace CGColorSpaceCreateDeviceGray() { return spaceOf({ColorSpaceModel::Gray, {}}); }

CGColorSpace CGColorSpaceCreateDeviceCMYK() { return spaceOf({ColorSpaceModel::CMYK, {}}); }

CGColorSpace CGColorSpaceCreateCalibratedRGB()
{
    // Built on the first call; later calls return copies that share this definition and its
    // profile bytes.
    static const CGColorSpace space = spaceOf({ColorSpaceModel::RGB, KPSRGBICCProfile()});
    return space;
}

CGColorSpace CGColorSpaceCreateCalibratedGray()
{
    static const CGColorSpace space = spaceOf({ColorSpaceModel::Gray, KPSRGBGrayICCProfile()});
    return space;
}

std::optional<CGColorSpace> CGColorSpaceCreateWithICCProfile(std::vector<uint8_t> profile)
{
    ColorSpace definition = colorspace_from_ICC_profile(std::move(profile));
    // A Lab profile accepted here leaves whitePoint, blackPoint and range at zero.
    if (definition.model == ColorSpaceModel::Unknown)
        return std::nullopt;
    return spaceOf(std::move(definition));
}

std::optional<CGColorSpace> CGColorSpaceCreateLab(const double whitePoint[3], const double blackPoint[3],
                                                  const double range[4])
{
    if (!isLabWhitePoint(whitePoint) || !isLabBlackPoint(blackPoint) || !isLabRange(range))
        return std::nullopt;
    std::vector<uint8_t> profile = labProfileWithWhitePoint(whitePoint);
    if (profile.empty())
        return std::nullopt;
    // The profile carries only the white point, so black point and range travel in the space's own
    // fields.
    CGColorSpace space = spaceOf({ColorSpaceModel::Lab, std::move(profile)});
    space.whitePoint = {whitePoint[0], whitePoint[1], whitePoint[2]};
    space.blackPoint = {blackPoint[0], blackPoint[1], blackPoint[2]};
    space.range = {range[0], range[1], range[2], range[3]};
    return space;
}

std::optional<CGColor> CGColorCreate(const CGColorSpace* space, std::span<const double> components)
{
    // The zero test stops a space of Unknown model from accepting a lone alpha value. RGB needs 3
    // + 1 = 4 values; their magnitude is not limited, so 1.5 is kept.
    if (!space || space->numberOfComponents() == 0 ||
        components.size() != static_cast<size_t>(space->numberOfComponents()) + 1 || !allFinite(components))
        return std::nullopt;
    return CGColor{*space, {components.begin(), components.end()}};
}

const CGColor& kCGColorClear()
{
    static const CGColor clear{CGColorSpaceCreateCalibratedGray(), {0.0, 0.0}};
    return clear;
}

#include "Common/gui/LabColorSpaces.h"

#include "Common/gui/ICCProfiles.h"
#include "Common/gui/VectorState.h"
#include "color/ChromaticityCCT.h"
#include "color/Spectra.h"

#include <algorithm>
#include <mutex>

namespace {

std::optional<CGColorSpace> createLabSpace(const StandardIlluminant& illuminant)
{
    const ColorTriple white = XYZ_from_xy(illuminant.xy_2deg.x, illuminant.xy_2deg.y);
    const double whitePoint[3] = {white.c1, white.c2, white.c3};
    const double blackPoint[3] = {0.0, 0.0, 0.0};
    const double range[4] = {-128.0, 128.0, -128.0, 128.0};
    return CGColorSpaceCreateLab(whitePoint, blackPoint, range);
}

// The slot stays empty after a failure, so that the next request tries again.
const CGColorSpace* sharedLabSpace(std::optional<CGColorSpace>& slot, const StandardIlluminant& illuminant)
{
    if (!slot)
        slot = createLabSpace(illuminant);
    return slot ? &*slot : nullptr;
}

cmsCIELab limitedToSpace(const CGColor& labColor)
{
    const std::array<double, 4>& range = labColor.space.range;
    const std::vector<double>& c = labColor.components;
    return {std::clamp(c[0], 0.0, 100.0), std::clamp(c[1], range[0], range[1]), std::clamp(c[2], range[2], range[3])};
}

// Little CMS's Lab profiles take every value as relative to the ICC D50 white
// whatever their white point: the colour is adapted (Bradford) from the space's
// white to that one first.
cmsCIELab labRelativeToD50(const CGColor& labColor)
{
    const ColorTriple& white = labColor.space.whitePoint;
    const cmsCIEXYZ whiteXYZ = {white.c1, white.c2, white.c3};
    const cmsCIELab lab = limitedToSpace(labColor);
    cmsCIEXYZ xyz;
    cmsLab2XYZ(&whiteXYZ, &xyz, &lab);

    const double sourceWhite[3] = {white.c1, white.c2, white.c3};
    const double d50White[3] = {cmsD50_XYZ()->X, cmsD50_XYZ()->Y, cmsD50_XYZ()->Z};
    double adapted[3] = {xyz.X, xyz.Y, xyz.Z};
    adapt_XYZ_to_XYZ(adapted, sourceWhite, adapted, d50White, kAdaptationBradford);

    const cmsCIEXYZ adaptedXYZ = {adapted[0], adapted[1], adapted[2]};
    cmsCIELab labD50;
    cmsXYZ2Lab(cmsD50_XYZ(), &labD50, &adaptedXYZ);
    return labD50;
}

LCMSTransform createLabToRGBTransform(const std::vector<uint8_t>& labProfileBytes,
                                      const std::vector<uint8_t>& rgbProfileBytes)
{
    KPLeaveWideVectorState();
    const LCMSProfile labProfile = KPOpenICCProfile(labProfileBytes);
    const LCMSProfile output = KPOpenICCProfile(rgbProfileBytes);
    if (!labProfile || !output || cmsGetColorSpace(output.get()) != cmsSigRgbData)
        return nullptr;
    return LCMSTransform(cmsCreateTransform(labProfile.get(), TYPE_Lab_DBL, output.get(), TYPE_RGB_DBL,
                                            INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
}

// Making a transform reads both profiles and builds their curves, which costs
// far more than converting a colour, and the swatches convert again and again
// through the same two profiles: the last transform made is kept.
bool transformLab(const std::vector<uint8_t>& labProfile, const std::vector<uint8_t>& rgbProfile,
                  const cmsCIELab& lab, std::array<double, 3>& rgb)
{
    struct KeptTransform {
        std::vector<uint8_t> labProfile, rgbProfile;
        LCMSTransform transform;
    };
    static std::mutex mutex;
    static KeptTransform kept;
    const std::lock_guard lock(mutex);
    if (!kept.transform || kept.labProfile != labProfile || kept.rgbProfile != rgbProfile) {
        kept.transform = createLabToRGBTransform(labProfile, rgbProfile);
        kept.labProfile = labProfile;
        kept.rgbProfile = rgbProfile;
    }
    if (!kept.transform)
        return false;
    cmsDoTransform(kept.transform.get(), &lab, rgb.data(), 1);
    return true;
}

} // namespace

const CGColorSpace* CGColorSpaceD50Lab()
{
    static std::optional<CGColorSpace> cgCS;
    return sharedLabSpace(cgCS, gStandardIlluminant_D50);
}

const CGColorSpace* CGColorSpaceD65Lab()
{
    static std::optional<CGColorSpace> cgCS;
    return sharedLabSpace(cgCS, gStandardIlluminant_D65);
}

namespace {

// Float transforms are unbounded: a colour outside the profile's gamut leaves [0, 1].
std::optional<std::array<double, 3>> unboundedRGBFromLabColor(const CGColor& labColor,
                                                                const std::vector<uint8_t>& rgbProfile)
{
    if (labColor.space.model() != ColorSpaceModel::Lab || labColor.components.size() < 3)
        return std::nullopt;
    const cmsCIELab lab = labRelativeToD50(labColor);
    std::array<double, 3> rgb{};
    if (!transformLab(labColor.space.definition->iccProfile, rgbProfile, lab, rgb))
        return std::nullopt;
    return rgb;
}

} // namespace

std::optional<std::array<double, 3>> KPRGBFromLabColor(const CGColor& labColor, const std::vector<uint8_t>& rgbProfile)
{
    std::optional<std::array<double, 3>> rgb = unboundedRGBFromLabColor(labColor, rgbProfile);
    if (rgb)
        for (double& v : *rgb)
            v = std::clamp(v, 0.0, 1.0);
    return rgb;
}

std::optional<bool> KPLabColorFitsRGBProfile(const CGColor& labColor, const std::vector<uint8_t>& rgbProfile)
{
    // Half a step of an 8-bit channel: what the float transform's rounding
    // leaves at the gamut's edge is not a colour the display cannot show.
    constexpr double kSlack = 0.5 / 255.0;
    const std::optional<std::array<double, 3>> rgb = unboundedRGBFromLabColor(labColor, rgbProfile);
    if (!rgb)
        return std::nullopt;
    return std::all_of(rgb->begin(), rgb->end(), [](double v) { return v >= -kSlack && v <= 1.0 + kSlack; });
}

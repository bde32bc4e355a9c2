/*
 * Converts between ICC bytes and Little CMS handles, and builds the two sRGB-based profiles that
 * the calibrated spaces use. Each built-in profile is made as a handle, serialised by
 * KPICCProfileBytes and kept as bytes in a static.
 */
#include "Common/gui/ICCProfiles.h"

#include "Common/gui/VectorState.h"
#include "color/Spectra.h"

namespace {

std::vector<uint8_t> makeSRGBProfile()
{
    KPLeaveWideVectorState();
    const LCMSProfile profile(cmsCreate_sRGBProfile());
    return KPICCProfileBytes(profile.get());
}

std::vector<uint8_t> makeSRGBGrayProfile()
{
    KPLeaveWideVectorState();
    // IEC 61966-2-1: Y = ((X + 0.055) / 1.055)^2.4 from 0.04045 on, X / 12.92 below.
    const cmsFloat64Number sRGBParameters[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    // Type 4 takes the values in the order exponent, scale, offset, linear slope, threshold. At
    // the threshold the linear part gives 0.04045 / 12.92 = 0.00313.
    const LCMSToneCurve curve(cmsBuildParametricToneCurve(nullptr, 4, sRGBParameters));
    const Chromaticity d65 = gStandardIlluminant_D65.xy_2deg;
    const cmsCIExyY white = {d65.x, d65.y, 1.0};
    // A failed curve becomes a null profile, which KPICCProfileBytes turns into an empty result.
    const LCMSProfile profile(curve ? cmsCreateGrayProfile(&white, curve.get()) : nullptr);
    return KPICCProfileBytes(profile.get());
}

} // namespace

LCMSProfile KPOpenICCProfile(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return nullptr;
    return LCMSProfile(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}

std::vector<uint8_t> KPICCProfileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    // With a null buffer the call only reports the size needed; the second call below fills a
    // buffer of that size.
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &size) || size == 0)
        return {};
    std::vector<uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        return {};
    bytes.resize(size);
    return bytes;
}

const std::vector<uint8_t>& KPSRGBICCProfile()
{
    // A failure is kept as well: if the first call gives an empty vector, so does each later one.
    static const std::vector<uint8_t> profile = makeSRGBProfile();
    return profile;
}

const std::vector<uint8_t>& KPSRGBGrayICCProfile()
{
    static const std::vector<uint8_t> profile = makeSRGBGrayProfile();
    return profile;
}

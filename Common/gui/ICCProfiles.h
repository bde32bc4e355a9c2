// Little CMS handles owned by unique_ptr with their free functions, profiles to
// and from their ICC bytes, and the built-in profiles of the calibrated spaces.
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <memory>
#include <vector>

struct LCMSProfileCloser {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
struct LCMSTransformDeleter {
    void operator()(cmsHTRANSFORM transform) const { cmsDeleteTransform(transform); }
};
struct LCMSToneCurveFreer {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};

using LCMSProfile = std::unique_ptr<void, LCMSProfileCloser>;
using LCMSTransform = std::unique_ptr<void, LCMSTransformDeleter>;
using LCMSToneCurve = std::unique_ptr<cmsToneCurve, LCMSToneCurveFreer>;

// None for bytes Little CMS cannot read as a profile.
LCMSProfile KPOpenICCProfile(const std::vector<uint8_t>& bytes);
// Empty when the profile cannot be serialised.
std::vector<uint8_t> KPICCProfileBytes(cmsHPROFILE profile);

// sRGB (IEC 61966-2-1), made once.
const std::vector<uint8_t>& KPSRGBICCProfile();
// Grey with sRGB's tone curve and the D65 white, made once.
const std::vector<uint8_t>& KPSRGBGrayICCProfile();

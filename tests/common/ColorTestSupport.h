// Profiles written with Little CMS for the colour tests, Little CMS's own
// conversions of Lab values to compare with, and the display-profile
// preference set for the length of a test.
#pragma once

#include "Common/gui/DisplayProfile.h"
#include "Common/gui/ICCProfiles.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace colortest {

inline std::vector<uint8_t> sRGBProfile()
{
    const LCMSProfile profile(cmsCreate_sRGBProfile());
    return KPICCProfileBytes(profile.get());
}

// Adobe RGB (1998): D65, its primaries, gamma 563/256.
inline std::vector<uint8_t> adobeRGBProfile()
{
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    const LCMSToneCurve gamma(cmsBuildGamma(nullptr, 563.0 / 256.0));
    cmsToneCurve* curves[3] = {gamma.get(), gamma.get(), gamma.get()};
    const LCMSProfile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    return KPICCProfileBytes(profile.get());
}

inline std::vector<uint8_t> grayProfile()
{
    const LCMSToneCurve gamma(cmsBuildGamma(nullptr, 2.2));
    const LCMSProfile profile(cmsCreateGrayProfile(cmsD50_xyY(), gamma.get()));
    return KPICCProfileBytes(profile.get());
}

// Little CMS alone: a Lab value under the ICC D50 white through its Lab
// identity profile to an RGB profile, relative colorimetric, limited to [0, 1].
inline std::array<double, 3> littleCMSRGBFromD50Lab(cmsCIELab lab, const std::vector<uint8_t>& rgbProfile)
{
    const LCMSProfile labProfile(cmsCreateLab4Profile(nullptr));
    const LCMSProfile output(cmsOpenProfileFromMem(rgbProfile.data(), static_cast<cmsUInt32Number>(rgbProfile.size())));
    const LCMSTransform transform(cmsCreateTransform(labProfile.get(), TYPE_Lab_DBL, output.get(), TYPE_RGB_DBL,
                                                     INTENT_RELATIVE_COLORIMETRIC, 0));
    std::array<double, 3> rgb{};
    cmsDoTransform(transform.get(), &lab, rgb.data(), 1);
    for (double& v : rgb)
        v = std::clamp(v, 0.0, 1.0);
    return rgb;
}

// The same for a Lab value under another white, adapted to D50 by Little CMS's
// Bradford transform.
inline std::array<double, 3> littleCMSRGBFromLab(cmsCIELab lab, cmsCIEXYZ white, const std::vector<uint8_t>& rgbProfile)
{
    cmsCIEXYZ xyz, adapted;
    cmsLab2XYZ(&white, &xyz, &lab);
    cmsAdaptToIlluminant(&adapted, &white, cmsD50_XYZ(), &xyz);
    cmsCIELab labD50;
    cmsXYZ2Lab(cmsD50_XYZ(), &labD50, &adapted);
    return littleCMSRGBFromD50Lab(labD50, rgbProfile);
}

inline QString writeFile(const QTemporaryDir& folder, const QString& name, const std::vector<uint8_t>& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// Points the display-profile preference at a profile written to a temporary
// file, in the test run's own XDG config folder; removed again at the end.
class DisplayProfilePreference {
public:
    explicit DisplayProfilePreference(const std::vector<uint8_t>& profile)
        : path_(writeFile(folder_, QStringLiteral("display.icc"), profile))
    {
        UserDefaults::standardUserDefaults().setObject(path_, KPDisplayICCProfilePathKey);
    }
    ~DisplayProfilePreference() { UserDefaults::standardUserDefaults().removeObjectForKey(KPDisplayICCProfilePathKey); }
    DisplayProfilePreference(const DisplayProfilePreference&) = delete;
    DisplayProfilePreference& operator=(const DisplayProfilePreference&) = delete;

    const QString& path() const { return path_; }

private:
    QTemporaryDir folder_;
    QString path_;
};

} // namespace colortest

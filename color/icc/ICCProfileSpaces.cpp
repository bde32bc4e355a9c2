#include "color/icc/ICCProfileSpaces.h"

#include <lcms2.h>

#include <algorithm>
#include <memory>

namespace {

struct CloseProfile {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, CloseProfile>;

Profile open_profile(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return nullptr;
    return Profile(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}

ColorSpaceModel model_of(cmsColorSpaceSignature space)
{
    switch (space) {
    case cmsSigGrayData: return ColorSpaceModel::Gray;
    case cmsSigRgbData: return ColorSpaceModel::RGB;
    case cmsSigCmykData: return ColorSpaceModel::CMYK;
    case cmsSigLabData: return ColorSpaceModel::Lab;
    default: return ColorSpaceModel::Unknown;
    }
}

// An XYZType tag's first value: three big-endian s15.16 numbers from byte 8,
// each scaled in single precision as the profile reader of the platform did.
// A tag that is missing or too short reads as zero.
ColorTriple read_XYZ_tag(cmsHPROFILE profile, cmsTagSignature signature)
{
    uint8_t tag[20] = {};
    if (cmsReadRawTag(profile, signature, nullptr, 0) < sizeof tag ||
        cmsReadRawTag(profile, signature, tag, sizeof tag) < sizeof tag)
        return {0, 0, 0};
    auto component = [&tag](int index) {
        const uint8_t* b = tag + 8 + 4 * index;
        const auto fixed = static_cast<int32_t>(uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]);
        return static_cast<double>(static_cast<float>(fixed) * 1.52587890625e-05f);
    };
    return {component(0), component(1), component(2)};
}

} // namespace

ColorSpace colorspace_from_ICC_profile(std::vector<uint8_t> profile)
{
    const Profile opened = open_profile(profile);
    const ColorSpaceModel model = opened ? model_of(cmsGetColorSpace(opened.get())) : ColorSpaceModel::Unknown;
    return {model, std::move(profile)};
}

void RGB_to_XYZ_matrix_for_colorspace(Matrix3x3& dst, const ColorSpace* space)
{
    if (space && space->model != ColorSpaceModel::RGB)
        return;
    if (!space || space->iccProfile.empty()) {
        RGB_to_XYZ_matrix_for_colorspace_chromaticities(dst, &gColorSpaceChromaticities_sRGB);
        return;
    }

    // A profile that cannot be opened has no readable tags: all count as zero.
    const Profile profile = open_profile(space->iccProfile);
    auto tag = [&profile](cmsTagSignature signature) {
        return profile ? read_XYZ_tag(profile.get(), signature) : ColorTriple{0, 0, 0};
    };
    ColorTriple colorants[3] = {tag(cmsSigRedColorantTag), tag(cmsSigGreenColorantTag), tag(cmsSigBlueColorantTag)};
    const ColorTriple whiteTag = tag(cmsSigMediaWhitePointTag);

    // Colorants adapted to the ICC D50 white (as in version 4 profiles) are
    // taken back to D65, the white their primaries were defined under.
    static constexpr double kD50[3] = {0.9642119944211994, 1.0, 0.8251882845188288};
    static constexpr double kD65[3] = {0.9504285453771807, 1.0, 1.0889003707981277};
    const bool adapted = are_XYZs_Adapted_to_D50(colorants[0], colorants[1], colorants[2]);
    if (adapted)
        for (ColorTriple& c : colorants) {
            double xyz[3] = {c.c1, c.c2, c.c3};
            adapt_XYZ_to_XYZ(xyz, kD50, xyz, kD65, kAdaptationBradford);
            c = {xyz[0], xyz[1], xyz[2]};
        }

    // Such a profile's white point tag is the D50 white itself; scaling the
    // D65-adapted colorants to it would map RGB white to neither white, so they
    // are scaled to D65. Any other white point is taken as read.
    double white[3] = {whiteTag.c1, whiteTag.c2, whiteTag.c3};
    if (adapted && is_XYZ_D50(whiteTag))
        std::copy(kD65, kD65 + 3, white);
    RGB_to_XYZ_matrix_for_primaries(dst, colorants[0], colorants[1], colorants[2], white);
}

void XYZ_to_RGB_matrix_for_colorspace(Matrix3x3& dst, const ColorSpace* space)
{
    if (space && space->model != ColorSpaceModel::RGB)
        return;
    Matrix3x3 toXYZ;
    RGB_to_XYZ_matrix_for_colorspace(toXYZ, space);
    invert_3x3_matrix(dst, toXYZ);
}

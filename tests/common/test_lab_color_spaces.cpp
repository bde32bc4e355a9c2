#include "Common/gui/LabColorSpaces.h"

#include "ColorTestSupport.h"
#include "color/icc/ICCProfileSpaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using colortest::littleCMSRGBFromD50Lab;
using colortest::littleCMSRGBFromLab;

constexpr double kOneStep = 1.0 / 255.0;

CGColor labColor(const CGColorSpace* space, double L, double a, double b)
{
    const double components[4] = {L, a, b, 1.0};
    return CGColorCreate(space, components).value();
}

std::array<double, 3> rgbOf(const CGColorSpace* space, double L, double a, double b,
                            const std::vector<uint8_t>& profile)
{
    return KPRGBFromLabColor(labColor(space, L, a, b), profile).value();
}

void expectNear(const std::array<double, 3>& actual, const std::array<double, 3>& expected, double tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

TEST(LabColorSpaces, EachSharedSpaceIsTheSameObjectOnEveryRequest)
{
    const CGColorSpace* d50 = CGColorSpaceD50Lab();
    const CGColorSpace* d65 = CGColorSpaceD65Lab();
    ASSERT_NE(d50, nullptr);
    ASSERT_NE(d65, nullptr);
    EXPECT_EQ(CGColorSpaceD50Lab(), d50);
    EXPECT_EQ(CGColorSpaceD65Lab(), d65);
    EXPECT_NE(d50, d65);
}

TEST(LabColorSpaces, WhitePointsAreTheIlluminantRecordsChromaticitiesAtYOne)
{
    struct Case {
        const CGColorSpace* space;
        ColorTriple white;
    };
    const Case cases[] = {
        {CGColorSpaceD50Lab(), {0.9642119944, 1.0, 0.8251882845}},
        {CGColorSpaceD65Lab(), {0.9504285454, 1.0, 1.0889003708}},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.space->whitePoint.c1, c.white.c1, 1e-10);
        EXPECT_EQ(c.space->whitePoint.c2, 1.0);
        EXPECT_NEAR(c.space->whitePoint.c3, c.white.c3, 1e-10);
    }
}

TEST(LabColorSpaces, D50AndD65DifferOnlyInTheWhitePoint)
{
    const CGColorSpace& d50 = *CGColorSpaceD50Lab();
    const CGColorSpace& d65 = *CGColorSpaceD65Lab();
    for (const CGColorSpace* space : {&d50, &d65}) {
        EXPECT_EQ(space->model(), ColorSpaceModel::Lab);
        EXPECT_EQ(space->numberOfComponents(), 3);
        EXPECT_FALSE(space->isDevice());
        EXPECT_EQ(colorspace_from_ICC_profile(space->definition->iccProfile).model, ColorSpaceModel::Lab);
        EXPECT_EQ(space->blackPoint.c1, 0.0);
        EXPECT_EQ(space->blackPoint.c2, 0.0);
        EXPECT_EQ(space->blackPoint.c3, 0.0);
        EXPECT_EQ(space->range, (std::array<double, 4>{-128.0, 128.0, -128.0, 128.0}));
    }
    EXPECT_NE(d50.whitePoint.c1, d65.whitePoint.c1);
    EXPECT_NE(d50.whitePoint.c3, d65.whitePoint.c3);
}

// Little CMS keeps a profile's white point in its chromatic adaptation tag,
// the matrix that takes that white to the ICC D50 white.
TEST(LabColorSpaces, EachSpacesProfileCarriesItsWhitePoint)
{
    for (const CGColorSpace* space : {CGColorSpaceD50Lab(), CGColorSpaceD65Lab()}) {
        const LCMSProfile profile = KPOpenICCProfile(space->definition->iccProfile);
        ASSERT_TRUE(profile);
        // Nine numbers, row by row.
        const auto* chad = static_cast<const cmsFloat64Number*>(cmsReadTag(profile.get(), cmsSigChromaticAdaptationTag));
        ASSERT_NE(chad, nullptr);
        const double white[3] = {space->whitePoint.c1, space->whitePoint.c2, space->whitePoint.c3};
        const double d50[3] = {cmsD50_XYZ()->X, cmsD50_XYZ()->Y, cmsD50_XYZ()->Z};
        for (int row = 0; row < 3; ++row) {
            const cmsFloat64Number* m = chad + 3 * row;
            EXPECT_NEAR(m[0] * white[0] + m[1] * white[1] + m[2] * white[2], d50[row], 1e-3) << "row " << row;
        }
    }
}

TEST(LabColorSpaces, CreatingALabSpaceRefusesWhiteBlackAndRangeTheSpaceCannotHave)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::array<double, 3> white;
        std::array<double, 3> black;
        std::array<double, 4> range;
        bool made;
    };
    const Case cases[] = {
        {{0.95, 1.0, 1.09}, {0.0, 0.0, 0.0}, {-128, 128, -128, 128}, true},
        {{0.95, 1.0, 1.09}, {0.01, 0.01, 0.01}, {-100, 100, -50, 50}, true},
        {{0.95, 0.9, 1.09}, {0.0, 0.0, 0.0}, {-128, 128, -128, 128}, false}, // Y must be 1
        {{0.0, 1.0, 1.09}, {0.0, 0.0, 0.0}, {-128, 128, -128, 128}, false},
        {{0.95, 1.0, -1.0}, {0.0, 0.0, 0.0}, {-128, 128, -128, 128}, false},
        {{nan, 1.0, 1.09}, {0.0, 0.0, 0.0}, {-128, 128, -128, 128}, false},
        {{0.95, 1.0, 1.09}, {-0.1, 0.0, 0.0}, {-128, 128, -128, 128}, false},
        {{0.95, 1.0, 1.09}, {0.0, 0.0, 0.0}, {128, -128, -128, 128}, false},
        {{0.95, 1.0, 1.09}, {0.0, 0.0, 0.0}, {-128, 128, 5, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGColorSpaceCreateLab(c.white.data(), c.black.data(), c.range.data()).has_value(), c.made)
            << c.white[0] << " " << c.white[1] << " " << c.white[2] << " black " << c.black[0] << " range "
            << c.range[0] << ".." << c.range[1] << ", " << c.range[2] << ".." << c.range[3];
}

TEST(LabColorSpaces, AColourNeedsASpaceItsComponentsAndAlphaAllFinite)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const CGColorSpace* d50 = CGColorSpaceD50Lab();
    struct Case {
        const CGColorSpace* space;
        std::vector<double> components;
        bool made;
    };
    const Case cases[] = {
        {d50, {50, 10, -10, 1}, true},
        {nullptr, {50, 10, -10, 1}, false},
        {d50, {50, 10, -10}, false},
        {d50, {50, 10, -10, 1, 1}, false},
        {d50, {nan, 10, -10, 1}, false},
        {d50, {50, inf, -10, 1}, false},
        {d50, {50, 10, -10, nan}, false},
    };
    for (const Case& c : cases) {
        const std::optional<CGColor> color = CGColorCreate(c.space, c.components);
        EXPECT_EQ(color.has_value(), c.made) << c.components.size() << " components";
        if (color) {
            EXPECT_EQ(color->components, c.components);
            EXPECT_EQ(color->space.definition, d50->definition);
        }
    }
}

TEST(LabColorSpaces, D50ColoursToSRGBAreLittleCMSsOwnConversion)
{
    const std::vector<uint8_t> sRGB = colortest::sRGBProfile();
    const cmsCIELab cases[] = {
        {50, 0, 0}, {100, 0, 0}, {0, 0, 0}, {53.24, 80.09, 67.20}, {87.73, -86.18, 83.18},
        {32.30, 79.19, -107.86}, {62.5, 20, -35}, {25, -10, 15}, {75, 5, 60},
    };
    for (const cmsCIELab& lab : cases)
        expectNear(rgbOf(CGColorSpaceD50Lab(), lab.L, lab.a, lab.b, sRGB), littleCMSRGBFromD50Lab(lab, sRGB),
                   kOneStep / 4);
}

TEST(LabColorSpaces, D65ColoursAreAdaptedFromTheD65White)
{
    const std::vector<uint8_t> sRGB = colortest::sRGBProfile();
    const ColorTriple w = CGColorSpaceD65Lab()->whitePoint;
    const cmsCIEXYZ white = {w.c1, w.c2, w.c3};
    const cmsCIELab cases[] = {{50, 0, 0}, {53.24, 80.09, 67.20}, {62.5, 20, -35}, {25, -10, 15}, {90, -5, 30}};
    for (const cmsCIELab& lab : cases)
        expectNear(rgbOf(CGColorSpaceD65Lab(), lab.L, lab.a, lab.b, sRGB), littleCMSRGBFromLab(lab, white, sRGB),
                   kOneStep / 4);
}

TEST(LabColorSpaces, EachSpacesNeutralsAreTheDisplaysNeutrals)
{
    const std::vector<uint8_t> sRGB = colortest::sRGBProfile();
    for (const double L : {100.0, 75.0, 50.0, 20.0}) {
        const std::array<double, 3> d50 = rgbOf(CGColorSpaceD50Lab(), L, 0, 0, sRGB);
        expectNear(rgbOf(CGColorSpaceD65Lab(), L, 0, 0, sRGB), d50, kOneStep / 4);
        EXPECT_NEAR(d50[0], d50[2], kOneStep / 4) << "L* " << L;
    }
    expectNear(rgbOf(CGColorSpaceD50Lab(), 100, 0, 0, sRGB), {1.0, 1.0, 1.0}, kOneStep / 4);
}

TEST(LabColorSpaces, ComponentsAreLimitedToTheSpacesRange)
{
    const std::vector<uint8_t> sRGB = colortest::sRGBProfile();
    const CGColorSpace* d50 = CGColorSpaceD50Lab();
    EXPECT_EQ(rgbOf(d50, 150, 0, 0, sRGB), rgbOf(d50, 100, 0, 0, sRGB));
    EXPECT_EQ(rgbOf(d50, -5, 0, 0, sRGB), rgbOf(d50, 0, 0, 0, sRGB));
    EXPECT_EQ(rgbOf(d50, 50, 300, -200, sRGB), rgbOf(d50, 50, 128, -128, sRGB));

    const double white[3] = {0.9642, 1.0, 0.8249};
    const double black[3] = {0.0, 0.0, 0.0};
    const double narrow[4] = {-20.0, 20.0, -10.0, 10.0};
    const std::optional<CGColorSpace> space = CGColorSpaceCreateLab(white, black, narrow);
    ASSERT_TRUE(space);
    EXPECT_EQ(rgbOf(&*space, 50, 30, -25, sRGB), rgbOf(&*space, 50, 20, -10, sRGB));
    expectNear(rgbOf(&*space, 50, 15, -5, sRGB), rgbOf(d50, 50, 15, -5, sRGB), kOneStep / 4);
    EXPECT_NE(rgbOf(&*space, 50, 15, -5, sRGB), rgbOf(&*space, 50, 20, -10, sRGB));
}

TEST(LabColorSpaces, ConversionNeedsALabColourAndAnRGBProfile)
{
    const CGColor lab = labColor(CGColorSpaceD50Lab(), 50, 10, 10);
    const CGColorSpace deviceRGB = CGColorSpaceCreateDeviceRGB();
    const double rgbComponents[4] = {0.5, 0.5, 0.5, 1.0};
    EXPECT_FALSE(KPRGBFromLabColor(CGColorCreate(&deviceRGB, rgbComponents).value(), colortest::sRGBProfile()));
    EXPECT_FALSE(KPRGBFromLabColor(lab, colortest::grayProfile()));
    EXPECT_FALSE(KPRGBFromLabColor(lab, {}));
    EXPECT_FALSE(KPRGBFromLabColor(lab, {'n', 'o', 't', ' ', 'I', 'C', 'C'}));
    EXPECT_TRUE(KPRGBFromLabColor(lab, colortest::adobeRGBProfile()));
}

} // namespace

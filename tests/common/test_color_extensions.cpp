#include "Common/gui/ColorExtensions.h"
#include "Common/gui/DisplayProfile.h"

#include "Common/gui/LabColorSpaces.h"
#include "ColorTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using colortest::DisplayProfilePreference;
using colortest::littleCMSRGBFromD50Lab;
using colortest::littleCMSRGBFromLab;

namespace {

constexpr double kOneStep = 1.0 / 255.0;

void expectComponents(const KPColor& color, KPColorSpaceName name, const std::vector<double>& components)
{
    EXPECT_EQ(color.colorSpaceName(), name);
    ASSERT_EQ(color.components().size(), components.size());
    for (size_t i = 0; i < components.size(); ++i)
        EXPECT_DOUBLE_EQ(color.components()[i], components[i]) << "component " << i;
}

void expectOpaqueBlack(const KPColor& color) { expectComponents(color, KPColorSpaceName::CalibratedWhite, {0.0, 1.0}); }

// What a swatch filled with the colour shows: a painter's fill through setCGFill.
QRgb paintedFill(const KPColor& color)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    KPExtras::setCGFill(color, painter);
    painter.drawRect(image.rect());
    painter.end();
    return image.pixel(2, 2);
}

void expectFillNear(const KPColor& color, const std::array<double, 3>& rgb)
{
    const QColor shown = color.toQColor();
    EXPECT_NEAR(shown.redF(), rgb[0], kOneStep);
    EXPECT_NEAR(shown.greenF(), rgb[1], kOneStep);
    EXPECT_NEAR(shown.blueF(), rgb[2], kOneStep);
    const QRgb pixel = paintedFill(color);
    EXPECT_NEAR(qRed(pixel), rgb[0] * 255.0, 1.0);
    EXPECT_NEAR(qGreen(pixel), rgb[1] * 255.0, 1.0);
    EXPECT_NEAR(qBlue(pixel), rgb[2] * 255.0, 1.0);
}

const cmsCIELab kSwatchColours[] = {
    {50, 0, 0}, {53.24, 80.09, 67.20}, {87.73, -86.18, 83.18}, {32.30, 79.19, -107.86},
    {62.5, 20, -35}, {25, -10, 15}, {75, 5, 60}, {95, -2, 3},
};

TEST(ColorFromLab, ASwatchsFillIsLittleCMSsConversionOnAnSRGBDisplay)
{
    const std::vector<uint8_t> sRGB = colortest::sRGBProfile();
    const DisplayProfilePreference display(sRGB);
    for (const cmsCIELab& lab : kSwatchColours) {
        SCOPED_TRACE(testing::Message() << "L*a*b* " << lab.L << ", " << lab.a << ", " << lab.b);
        expectFillNear(KPExtras::colorWithCalibratedD50L(lab.L, lab.a, lab.b, 1.0), littleCMSRGBFromD50Lab(lab, sRGB));
    }
}

TEST(ColorFromLab, AWideGamutDisplayProfileGivesThatProfilesRGBNotSRGBs)
{
    const std::vector<uint8_t> adobe = colortest::adobeRGBProfile();
    const DisplayProfilePreference display(adobe);
    const cmsCIELab lab = {55, 70, 45};
    const std::array<double, 3> inAdobe = littleCMSRGBFromD50Lab(lab, adobe);
    const std::array<double, 3> inSRGB = littleCMSRGBFromD50Lab(lab, colortest::sRGBProfile());
    ASSERT_GT(std::fabs(inAdobe[0] - inSRGB[0]) + std::fabs(inAdobe[1] - inSRGB[1]) + std::fabs(inAdobe[2] - inSRGB[2]),
              20 * kOneStep);
    expectFillNear(KPExtras::colorWithCalibratedD50L(lab.L, lab.a, lab.b, 1.0), inAdobe);
}

TEST(ColorFromLab, TheD65TwinTakesTheValuesUnderTheD65White)
{
    const std::vector<uint8_t> sRGB = colortest::sRGBProfile();
    const DisplayProfilePreference display(sRGB);
    const ColorTriple w = CGColorSpaceD65Lab()->whitePoint;
    for (const cmsCIELab& lab : kSwatchColours) {
        SCOPED_TRACE(testing::Message() << "L*a*b* " << lab.L << ", " << lab.a << ", " << lab.b);
        expectFillNear(KPExtras::colorWithCalibratedD65L(lab.L, lab.a, lab.b, 1.0),
                       littleCMSRGBFromLab(lab, {w.c1, w.c2, w.c3}, sRGB));
    }
}

TEST(ColorFromLab, TheColourKeepsItsLabValuesSpaceAndAlpha)
{
    const DisplayProfilePreference display(colortest::sRGBProfile());
    const KPColor d50 = KPExtras::colorWithCalibratedD50L(62.5, 20, -35, 0.5);
    expectComponents(d50, KPColorSpaceName::Lab, {62.5, 20, -35, 0.5});
    ASSERT_NE(d50.labColorSpace(), nullptr);
    EXPECT_EQ(d50.labColorSpace()->definition, CGColorSpaceD50Lab()->definition);
    EXPECT_NEAR(d50.toQColor().alphaF(), 0.5, kOneStep);

    const KPColor d65 = KPExtras::colorWithCalibratedD65L(62.5, 20, -35, 1.0);
    EXPECT_EQ(d65.labColorSpace()->definition, CGColorSpaceD65Lab()->definition);
}

// Against another white a neutral stays neutral at its lightness once adapted
// to D50, and D50/2° itself is left as it is.
TEST(ColorFromLab, AdaptationToD50KeepsNeutralsAndLeavesD50AsItIs)
{
    using I = Illuminant;
    const IlluminantObserver whites[] = {
        {I::D50, Observer::CIE1964_10deg}, {I::A, Observer::CIE1931_2deg}, {I::A, Observer::CIE1964_10deg},
        {I::D55, Observer::CIE1931_2deg},  {I::D75, Observer::CIE1964_10deg}, {I::D65, Observer::CIE1931_2deg},
    };
    for (const IlluminantObserver& white : whites) {
        for (const double L : {100.0, 50.0, 5.0}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(white.illuminant) << " " << L);
            const ColorTuple adapted = KPExtras::labAdaptedToD50({L, 0, 0, 0.5}, white);
            EXPECT_NEAR(adapted.c1, L, 1e-9);
            EXPECT_NEAR(adapted.c2, 0, 1e-9);
            EXPECT_NEAR(adapted.c3, 0, 1e-9);
            EXPECT_EQ(adapted.alpha, 0.5);
        }
    }
    const ColorTuple same = KPExtras::labAdaptedToD50({62.5, 20, -35, 1}, {});
    EXPECT_NEAR(same.c2, 20, 1e-9);
    EXPECT_NEAR(same.c3, -35, 1e-9);
    // A chromatic colour does move.
    const ColorTuple fromA = KPExtras::labAdaptedToD50({62.5, 20, 35, 1}, {I::A, Observer::CIE1931_2deg});
    EXPECT_GT(std::hypot(fromA.c2 - 20, fromA.c3 - 35), 1.0);
}

// D65 colours paint through the D65 space, D50/2° through D50's, any other
// white through D50's with its values adapted.
TEST(ColorFromLab, EachWhitePaintsThroughItsSpace)
{
    const DisplayProfilePreference display(colortest::sRGBProfile());
    const ColorTuple lab{62.5, 20, -35, 1};
    const IlluminantObserver a10{Illuminant::A, Observer::CIE1964_10deg};
    const ColorTuple adapted = KPExtras::labAdaptedToD50(lab, a10);
    const struct {
        IlluminantObserver white;
        const CGColorSpace* space;
        std::vector<double> components;
    } cases[] = {
        {{}, CGColorSpaceD50Lab(), {62.5, 20, -35, 1}},
        {{Illuminant::D65, Observer::CIE1964_10deg}, CGColorSpaceD65Lab(), {62.5, 20, -35, 1}},
        {{Illuminant::D65, Observer::CIE1931_2deg}, CGColorSpaceD65Lab(), {62.5, 20, -35, 1}},
        {a10, CGColorSpaceD50Lab(), {adapted.c1, adapted.c2, adapted.c3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.white.illuminant));
        const KPColor color = KPExtras::colorWithCalibratedLab(lab, c.white);
        expectComponents(color, KPColorSpaceName::Lab, c.components);
        ASSERT_NE(color.labColorSpace(), nullptr);
        EXPECT_EQ(color.labColorSpace()->definition, c.space->definition);
    }
}

TEST(ColorFromLab, ALabColourThatCannotBeMadeIsOpaqueBlack)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::array<double, 4> cases[] = {
        {nan, 0, 0, 1}, {50, nan, 0, 1}, {50, 0, inf, 1}, {50, 0, 0, nan}, {-inf, 0, 0, 0.5},
    };
    for (const auto& [L, a, b, alpha] : cases) {
        SCOPED_TRACE(testing::Message() << L << " " << a << " " << b << " " << alpha);
        expectOpaqueBlack(KPExtras::colorWithCalibratedD50L(L, a, b, alpha));
        expectOpaqueBlack(KPExtras::colorWithCalibratedD65L(L, a, b, alpha));
    }
}

TEST(ColorSpaces, TheLabObjectsAreSharedAndWrapTheLabSpaces)
{
    const KPColorSpace* d50 = KPExtras::calibratedD50LabColorSpace();
    const KPColorSpace* d65 = KPExtras::calibratedD65LabColorSpace();
    ASSERT_NE(d50, nullptr);
    ASSERT_NE(d65, nullptr);
    EXPECT_EQ(KPExtras::calibratedD50LabColorSpace(), d50);
    EXPECT_EQ(KPExtras::calibratedD65LabColorSpace(), d65);
    EXPECT_EQ(d50->colorSpaceModel(), ColorSpaceModel::Lab);
    EXPECT_EQ(d50->cgColorSpace.definition, CGColorSpaceD50Lab()->definition);
    EXPECT_EQ(d65->cgColorSpace.definition, CGColorSpaceD65Lab()->definition);
}

TEST(ColorSpaces, TheMainScreensSpaceIsMadeFromTheDisplaysProfile)
{
    const std::vector<uint8_t> adobe = colortest::adobeRGBProfile();
    const DisplayProfilePreference display(adobe);
    const std::optional<KPColorSpace> space = KPExtras::colorSpaceForMainScreen();
    ASSERT_TRUE(space);
    EXPECT_EQ(space->colorSpaceModel(), ColorSpaceModel::RGB);
    EXPECT_EQ(space->cgColorSpace.definition->iccProfile, adobe);
    EXPECT_EQ(space->cgColorSpace.numberOfComponents(), 3);
}

TEST(ColorFromHex, RedGreenBlueAreTheLowThreeBytes)
{
    struct Case {
        QString text;
        std::array<uint32_t, 3> bytes;
    };
    const Case cases[] = {
        {QStringLiteral("ff8000"), {0xff, 0x80, 0x00}},
        {QStringLiteral("FF8000"), {0xff, 0x80, 0x00}},
        {QStringLiteral("0xff8000"), {0xff, 0x80, 0x00}},
        {QStringLiteral("  \n ff8000"), {0xff, 0x80, 0x00}},
        {QStringLiteral("7fff8000"), {0xff, 0x80, 0x00}}, // bits above 24 ignored
        {QStringLiteral("ff8000 and more"), {0xff, 0x80, 0x00}},
        {QStringLiteral("123456"), {0x12, 0x34, 0x56}},
        {QStringLiteral("ff80zz"), {0x00, 0xff, 0x80}},
        {QStringLiteral("ffffffffff"), {0xff, 0xff, 0xff}}, // too large: saturates
        {QString(), {0, 0, 0}},
        {QStringLiteral(""), {0, 0, 0}},
        {QStringLiteral("#ff8000"), {0, 0, 0}},
        {QStringLiteral("0x"), {0, 0, 0}},
        {QStringLiteral("zz"), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text.toStdString() << '"');
        std::vector<double> expected;
        for (uint32_t byte : c.bytes)
            expected.push_back(static_cast<float>(byte) / 255.0f);
        expected.push_back(1.0);
        expectComponents(KPExtras::colorFromHexRGB(c.text), KPColorSpaceName::CalibratedRGB, expected);
    }
    EXPECT_EQ(KPExtras::colorFromHexRGB(QStringLiteral("ff8000")).components()[1], double(128.0f / 255.0f));
}

TEST(Brightness, IsTheHSBBrightnessOfTheColoursRGBInSinglePrecision)
{
    const DisplayProfilePreference display(colortest::sRGBProfile());
    struct Case {
        const char* name;
        KPColor color;
        float brightness;
    };
    const Case cases[] = {
        {"device RGB", KPColor::colorWithDeviceRed(0.2, 0.7, 0.4, 1.0), 0.7f},
        {"calibrated RGB", KPColor::colorWithCalibratedRed(0.9, 0.1, 0.3, 0.5), 0.9f},
        {"device white", KPColor::colorWithDeviceWhite(0.35, 1.0), 0.35f},
        {"calibrated white", KPColor::colorWithCalibratedWhite(0.6, 1.0), 0.6f},
        {"device CMYK", KPColor::colorWithDeviceCyan(0.5, 0.2, 0.0, 0.5, 1.0), 0.5f},
        {"Lab white", KPExtras::colorWithCalibratedD50L(100, 0, 0, 1.0), 1.0f},
        {"pattern", KPColor::colorWithPatternImage(QImage(2, 2, QImage::Format_RGB32)), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(KPExtras::brightness(c.color), c.brightness) << c.name;
    EXPECT_EQ(KPExtras::brightness(KPColor::colorWithDeviceRed(0.1, 0.2, 0.7300000001, 1.0)), 0.73f);
}

TEST(ContrastColour, WhiteBelow073BlackFromItInTheReceiversFamily)
{
    const double justBelow = std::nextafter(0.73f, 0.0f);
    struct Case {
        const char* name;
        KPColor color;
        KPColorSpaceName family;
        double v;
    };
    const Case cases[] = {
        {"device RGB at 0.73", KPColor::colorWithDeviceRed(0.73, 0.2, 0.1, 0.4), KPColorSpaceName::DeviceRGB, 0.0},
        {"device RGB just below", KPColor::colorWithDeviceRed(0.1, justBelow, 0.1, 1), KPColorSpaceName::DeviceRGB, 1.0},
        // rounds to 0.73 in single precision
        {"device RGB nearly 0.73", KPColor::colorWithDeviceRed(0.7299999999, 0, 0, 1), KPColorSpaceName::DeviceRGB, 0.0},
        {"calibrated RGB at 0.73", KPColor::colorWithCalibratedRed(0.1, 0.1, 0.73, 1), KPColorSpaceName::CalibratedRGB, 0.0},
        {"calibrated RGB just below", KPColor::colorWithCalibratedRed(justBelow, 0, 0, 1), KPColorSpaceName::CalibratedRGB, 1.0},
        {"device white at 0.73", KPColor::colorWithDeviceWhite(0.73, 1), KPColorSpaceName::DeviceWhite, 0.0},
        {"device white just below", KPColor::colorWithDeviceWhite(justBelow, 0.2), KPColorSpaceName::DeviceWhite, 1.0},
        {"calibrated white at 0.73", KPColor::colorWithCalibratedWhite(0.73, 1), KPColorSpaceName::CalibratedWhite, 0.0},
        {"calibrated white just below", KPColor::colorWithCalibratedWhite(justBelow, 1), KPColorSpaceName::CalibratedWhite, 1.0},
        {"CMYK, bright", KPColor::colorWithDeviceCyan(0, 0, 0, 0, 1), KPColorSpaceName::CalibratedWhite, 0.0},
        {"CMYK, dark", KPColor::colorWithDeviceCyan(0, 0, 0, 0.9, 1), KPColorSpaceName::CalibratedWhite, 1.0},
        {"pattern", KPColor::colorWithPatternImage(QImage()), KPColorSpaceName::CalibratedWhite, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KPColor contrast = KPExtras::contrastingBlackOrWhite(c.color);
        const bool rgb = c.family == KPColorSpaceName::DeviceRGB || c.family == KPColorSpaceName::CalibratedRGB;
        expectComponents(contrast, c.family, rgb ? std::vector{c.v, c.v, c.v, 1.0} : std::vector{c.v, 1.0});
    }
}

TEST(Brightness, OfALabColourIsTheSameWhateverTheDisplaysProfile)
{
    struct Case {
        double L, a, b;
    };
    const Case cases[] = {{50, 60, 40}, {70, -50, 60}, {40, 20, -70}, {74, 0, 0}};
    for (const Case& c : cases) {
        float underSRGB = 0, underAdobe = 0;
        KPColor shownOnSRGB = KPColor::blackColor(), shownOnAdobe = KPColor::blackColor();
        {
            const DisplayProfilePreference display(colortest::sRGBProfile());
            shownOnSRGB = KPExtras::colorWithCalibratedD50L(c.L, c.a, c.b, 1);
            underSRGB = KPExtras::brightness(shownOnSRGB);
        }
        {
            const DisplayProfilePreference display(colortest::adobeRGBProfile());
            shownOnAdobe = KPExtras::colorWithCalibratedD50L(c.L, c.a, c.b, 1);
            underAdobe = KPExtras::brightness(shownOnAdobe);
        }
        EXPECT_EQ(underSRGB, underAdobe) << c.L << " " << c.a << " " << c.b;
        // Both colours still reach the display through its own profile.
        if (c.a != 0) {
            EXPECT_NE(shownOnSRGB.rgbaComponents(), shownOnAdobe.rgbaComponents());
        }
        // The measure is taken from the colour, not from what the display shows.
        EXPECT_EQ(KPExtras::brightness(shownOnAdobe), underSRGB);
    }
}

TEST(ColorSpaces, WithoutADisplayProfileTheMainScreenHasNoSpaceButColoursStillShow)
{
    ASSERT_TRUE(KPDisplayProfileFromPreference().empty());
    ASSERT_TRUE(KPDisplayProfileFromX11RootWindow().empty());
    if (!KPDisplayProfileFromColord().empty())
        GTEST_SKIP() << "colord answers on this machine";
    EXPECT_FALSE(KPExtras::colorSpaceForMainScreen());
    const std::optional<std::array<double, 4>> grey = KPExtras::colorWithCalibratedD50L(50, 0, 0, 1).rgbaComponents();
    ASSERT_TRUE(grey);
    EXPECT_NEAR((*grey)[0], 0.466, 0.01) << "through sRGB";
}

TEST(ContrastColour, ALabColourGetsCalibratedWhite)
{
    const DisplayProfilePreference display(colortest::sRGBProfile());
    expectComponents(KPExtras::contrastingBlackOrWhite(KPExtras::colorWithCalibratedD50L(95, 0, 0, 1)),
                     KPColorSpaceName::CalibratedWhite, {0.0, 1.0});
    expectComponents(KPExtras::contrastingBlackOrWhite(KPExtras::colorWithCalibratedD50L(30, 0, 0, 1)),
                     KPColorSpaceName::CalibratedWhite, {1.0, 1.0});
}

TEST(FillAndStroke, EachFamilyReachesTheContextThroughItsBranch)
{
    struct Case {
        const char* name;
        KPColor color;
        ColorSpaceModel model;
        std::vector<double> components;
    };
    const Case cases[] = {
        {"device white through RGB", KPColor::colorWithDeviceWhite(0.25, 0.5), ColorSpaceModel::RGB, {0.25, 0.25, 0.25, 0.5}},
        {"calibrated white through grey", KPColor::colorWithCalibratedWhite(0.25, 0.5), ColorSpaceModel::Gray, {0.25, 0.5}},
        {"device CMYK through CMYK", KPColor::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 0.9), ColorSpaceModel::CMYK,
         {0.1, 0.2, 0.3, 0.4, 0.9}},
        {"device RGB through RGB", KPColor::colorWithDeviceRed(0.1, 0.2, 0.3, 1), ColorSpaceModel::RGB, {0.1, 0.2, 0.3, 1}},
        {"calibrated RGB through RGB", KPColor::colorWithCalibratedRed(0.4, 0.5, 0.6, 0.7), ColorSpaceModel::RGB,
         {0.4, 0.5, 0.6, 0.7}},
        {"pattern as clear RGB", KPColor::colorWithPatternImage(QImage()), ColorSpaceModel::RGB, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CGColor set = KPGraphicsContextColor(c.color);
        EXPECT_EQ(set.space.model(), c.model);
        EXPECT_TRUE(set.space.isDevice());
        EXPECT_EQ(set.components, c.components);
    }
}

TEST(FillAndStroke, ThePaintersBrushAndPenTakeTheColour)
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 3.0, Qt::DashLine));

    KPExtras::setCGFill(KPColor::colorWithDeviceWhite(0.25, 0.5), painter);
    EXPECT_EQ(painter.brush().style(), Qt::SolidPattern);
    EXPECT_EQ(painter.brush().color(), QColor::fromRgbF(0.25f, 0.25f, 0.25f, 0.5f));
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red)) << "the fill leaves the stroke alone";

    KPExtras::setCGFill(KPColor::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 1), painter);
    EXPECT_EQ(painter.brush().color().spec(), QColor::Cmyk);
    EXPECT_EQ(painter.brush().color(), QColor::fromCmykF(0.1f, 0.2f, 0.3f, 0.4f, 1.0f));

    KPExtras::setCGStroke(KPColor::colorWithCalibratedWhite(0.75, 1), painter);
    EXPECT_EQ(painter.pen().color(), QColor::fromRgbF(0.75f, 0.75f, 0.75f, 1.0f));
    EXPECT_EQ(painter.pen().widthF(), 3.0);
    EXPECT_EQ(painter.pen().style(), Qt::DashLine);
    EXPECT_EQ(painter.brush().color(), QColor::fromCmykF(0.1f, 0.2f, 0.3f, 0.4f, 1.0f)) << "the stroke leaves the fill";

    const KPColor both = KPExtras::colorFromHexRGB(QStringLiteral("336699"));
    KPExtras::setCGFillAndStroke(both, painter);
    EXPECT_EQ(painter.brush().color(), both.toQColor());
    EXPECT_EQ(painter.pen().color(), both.toQColor());
    EXPECT_EQ(painter.brush().color().name(), QStringLiteral("#336699"));
}

TEST(GraphicsLayerColour, EachFamilyInItsOwnSpace)
{
    const DisplayProfilePreference display(colortest::sRGBProfile());
    const KPColor lab = KPExtras::colorWithCalibratedD50L(40, 10, -20, 0.8);
    struct Case {
        const char* name;
        KPColor color;
        ColorSpaceModel model;
        bool device;
        std::vector<double> components;
    };
    const Case cases[] = {
        {"device RGB", KPColor::colorWithDeviceRed(0.1, 0.2, 0.3, 0.4), ColorSpaceModel::RGB, true, {0.1, 0.2, 0.3, 0.4}},
        {"calibrated RGB", KPColor::colorWithCalibratedRed(0.5, 0.6, 0.7, 1), ColorSpaceModel::RGB, false, {0.5, 0.6, 0.7, 1}},
        {"device white", KPColor::colorWithDeviceWhite(0.3, 1), ColorSpaceModel::Gray, true, {0.3, 1}},
        {"calibrated white", KPColor::colorWithCalibratedWhite(0.6, 0.5), ColorSpaceModel::Gray, false, {0.6, 0.5}},
        {"device CMYK", KPColor::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 1), ColorSpaceModel::CMYK, true,
         {0.1, 0.2, 0.3, 0.4, 1}},
        {"D50 Lab", lab, ColorSpaceModel::Lab, false, {40, 10, -20, 0.8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CGColor color = KPExtras::createCGColor(c.color);
        EXPECT_EQ(color.space.model(), c.model);
        EXPECT_EQ(color.space.isDevice(), c.device);
        EXPECT_EQ(color.components, c.components);
    }
    EXPECT_EQ(KPExtras::createCGColor(lab).space.definition, CGColorSpaceD50Lab()->definition);
    EXPECT_EQ(KPExtras::createCGColor(KPColor::colorWithCalibratedRed(0, 0, 0, 1)).space.definition->iccProfile,
              KPSRGBICCProfile());
}

TEST(GraphicsLayerColour, APatternGivesTheConstantClearColour)
{
    const CGColor color = KPExtras::createCGColor(KPColor::colorWithPatternImage(QImage(4, 4, QImage::Format_RGB32)));
    EXPECT_EQ(color.space.definition, kCGColorClear().space.definition);
    EXPECT_EQ(color.space.model(), ColorSpaceModel::Gray);
    EXPECT_EQ(color.components, (std::vector<double>{0.0, 0.0}));
}

TEST(GraphicsLayerColour, InDeviceRGB)
{
    const DisplayProfilePreference display(colortest::sRGBProfile());
    struct Case {
        const char* name;
        KPColor color;
        std::vector<double> rgba;
    };
    const Case cases[] = {
        {"device RGB", KPColor::colorWithDeviceRed(0.1, 0.2, 0.3, 0.4), {0.1, 0.2, 0.3, 0.4}},
        {"calibrated white", KPColor::colorWithCalibratedWhite(0.6, 0.5), {0.6, 0.6, 0.6, 0.5}},
        {"device CMYK", KPColor::colorWithDeviceCyan(0.5, 0, 1, 0.5, 1), {0.25, 0.5, 0.0, 1}},
        {"Lab white", KPExtras::colorWithCalibratedD50L(100, 0, 0, 1), {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CGColor> color = KPExtras::createCGColorForDeviceRGBSpace(c.color);
        ASSERT_TRUE(color);
        EXPECT_EQ(color->space.model(), ColorSpaceModel::RGB);
        EXPECT_TRUE(color->space.isDevice());
        ASSERT_EQ(color->components.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(color->components[i], c.rgba[i], 1e-4) << "component " << i;
    }
    EXPECT_FALSE(KPExtras::createCGColorForDeviceRGBSpace(KPColor::colorWithPatternImage(QImage())));
}

TEST(Checkerboard, TheFirstColourAtLowerLeftAndUpperRightOfA16By16Tile)
{
    const KPColor first = KPColor::colorWithDeviceRed(1, 0, 0, 1);
    const KPColor second = KPColor::colorWithDeviceRed(0, 0, 1, 1);
    const KPColor pattern = KPExtras::checkerboardColorWithFirstColor(first, second, 8);
    EXPECT_EQ(pattern.colorSpaceName(), KPColorSpaceName::Pattern);
    const QImage tile = pattern.patternImage();
    ASSERT_EQ(tile.size(), QSize(16, 16));

    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    // The image's rows count down from the top: the lower left is rows 8 to 15.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool lowerLeft = x < 8 && y >= 8, upperRight = x >= 8 && y < 8;
            EXPECT_EQ(tile.pixel(x, y), lowerLeft || upperRight ? red : blue) << x << ", " << y;
        }

    QImage painted(40, 40, QImage::Format_RGB32);
    painted.fill(Qt::white);
    QPainter painter(&painted);
    painter.fillRect(painted.rect(), pattern.toQBrush());
    painter.end();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(painted.pixel(x, y), tile.pixel(x % 16, y % 16)) << x << ", " << y;
}

TEST(Checkerboard, TheTileIsTwiceTheSquareWidthOrEmpty)
{
    const KPColor black = KPColor::blackColor(), white = KPColor::colorWithCalibratedWhite(1, 1);
    struct Case {
        double width;
        int pixels;
        double ratio;
    };
    const Case cases[] = {{1, 2, 1},    {3, 6, 1},   {2.5, 5, 1},   {2.3, 23, 5},
                          {0.1, 1, 5},  {1.0 / 3, 2, 3}, {0.03125, 1, 16}, {0, 0, 1},
                          {-4, 0, 1},   {std::numeric_limits<double>::quiet_NaN(), 0, 1}};
    for (const Case& c : cases) {
        const QImage tile = KPExtras::checkerboardColorWithFirstColor(black, white, c.width).patternImage();
        EXPECT_EQ(tile.width(), c.pixels) << c.width;
        EXPECT_EQ(tile.height(), c.pixels) << c.width;
        if (c.pixels > 0) {
            EXPECT_EQ(tile.devicePixelRatio(), c.ratio) << c.width;
            EXPECT_NEAR(tile.deviceIndependentSize().width(), 2 * c.width, 1e-9) << c.width;
        }
    }
    EXPECT_EQ(KPExtras::checkerboardColorWithFirstColor(black, white, 0).toQBrush().style(), Qt::NoBrush);
}

TEST(Checkerboard, AFractionalSquareWidthKeepsItsPeriodWhenPainted)
{
    const KPColor black = KPColor::blackColor(), white = KPColor::colorWithCalibratedWhite(1, 1);
    QImage painted(92, 1, QImage::Format_RGB32);
    QPainter painter(&painted);
    painter.fillRect(painted.rect(), KPExtras::checkerboardColorWithFirstColor(black, white, 2.3).toQBrush());
    painter.end();
    // 4.6-point tiles: ten of them are 46 points, and the two squares differ.
    for (int x = 0; x < 46; ++x)
        ASSERT_EQ(painted.pixel(x, 0), painted.pixel(x + 46, 0)) << x;
    EXPECT_NE(painted.pixel(0, 0), painted.pixel(3, 0));
    EXPECT_EQ(painted.pixel(0, 0), painted.pixel(5, 0));
}

TEST(ColourValue, ComponentsAreLimitedToTheUnitRange)
{
    expectComponents(KPColor::colorWithDeviceRed(-0.5, 1.5, 0.5, 2), KPColorSpaceName::DeviceRGB, {0, 1, 0.5, 1});
    expectComponents(KPColor::colorWithCalibratedWhite(3, -1), KPColorSpaceName::CalibratedWhite, {1, 0});
    expectComponents(KPColor::colorWithDeviceCyan(2, 0.5, -1, 0.25, 1), KPColorSpaceName::DeviceCMYK,
                     {1, 0.5, 0, 0.25, 1});
    expectOpaqueBlack(KPColor::blackColor());
}

} // namespace

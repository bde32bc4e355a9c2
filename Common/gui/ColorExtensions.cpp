#include "Common/gui/ColorExtensions.h"

#include "Common/gui/DisplayProfile.h"
#include "Common/gui/ICCProfiles.h"
#include "Common/gui/LabColorSpaces.h"
#include "color/CIELabLuv.h"
#include "color/CylindricalRGB.h"
#include "color/RGBWorkingSpaces.h"

#include <QRectF>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace {

// Like the Lab spaces it wraps: made once, never released, retried while
// there is no space.
const KPColorSpace* sharedLabObject(const KPColorSpace*& slot, const CGColorSpace* labSpace)
{
    if (!slot && labSpace)
        slot = new KPColorSpace{*labSpace};
    return slot;
}

KPColor colorWithLab(const CGColorSpace* labSpace, double L, double a, double b, double alpha)
{
    const double components[4] = {L, a, b, alpha};
    const std::optional<CGColor> lab = CGColorCreate(labSpace, components);
    const auto rgb = lab ? KPRGBFromLabColor(*lab, KPMainDisplayProfile()) : std::nullopt;
    return rgb ? KPColor::colorWithLabColor(*lab, *rgb) : KPColor::blackColor();
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Leading white space, an optional 0x or 0X before a digit, then digits;
// saturates at 0xFFFFFFFF. None without a digit.
std::optional<uint32_t> scanHexInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        hexDigit(text[i + 2]) >= 0)
        i += 2;
    if (i >= text.size() || hexDigit(text[i]) < 0)
        return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size() && hexDigit(text[i]) >= 0; ++i)
        value = std::min<uint64_t>(value * 16 + hexDigit(text[i]), std::numeric_limits<uint32_t>::max());
    return static_cast<uint32_t>(value);
}

double channel(uint32_t value, int shift) { return static_cast<float>((value >> shift) & 0xFF) / 255.0f; }

// The graphics-layer space of each family; none for a pattern.
std::optional<CGColorSpace> cgColorSpaceOf(const KPColor& color)
{
    switch (color.colorSpaceName()) {
    case KPColorSpaceName::DeviceRGB: return CGColorSpaceCreateDeviceRGB();
    case KPColorSpaceName::CalibratedRGB: return CGColorSpaceCreateCalibratedRGB();
    case KPColorSpaceName::DeviceWhite: return CGColorSpaceCreateDeviceGray();
    case KPColorSpaceName::CalibratedWhite: return CGColorSpaceCreateCalibratedGray();
    case KPColorSpaceName::DeviceCMYK: return CGColorSpaceCreateDeviceCMYK();
    case KPColorSpaceName::Lab: return *color.labColorSpace();
    case KPColorSpaceName::Pattern: break;
    }
    return std::nullopt;
}

QColor painterColorOf(const CGColor& contextColor)
{
    const std::vector<double>& c = contextColor.components;
    const auto f = [&c](size_t i) { return static_cast<float>(c[i]); };
    switch (contextColor.space.model()) {
    case ColorSpaceModel::CMYK: return QColor::fromCmykF(f(0), f(1), f(2), f(3), f(4));
    case ColorSpaceModel::Gray: return QColor::fromRgbF(f(0), f(0), f(0), f(1));
    default: return QColor::fromRgbF(f(0), f(1), f(2), f(3));
    }
}

// The calibrated RGB of a Lab colour is sRGB's, not the display's: a measure
// taken from it must not change from one machine to the next.
std::optional<std::array<double, 4>> calibratedRGBAOfLab(const KPColor& color)
{
    const std::optional<CGColor> lab = CGColorCreate(color.labColorSpace(), color.components());
    const auto rgb = lab ? KPRGBFromLabColor(*lab, KPSRGBICCProfile()) : std::nullopt;
    if (!rgb)
        return std::nullopt;
    return std::array{(*rgb)[0], (*rgb)[1], (*rgb)[2], color.components()[3]};
}

// Device and calibrated RGB are the same numbers here, so the conversions of
// device white to device RGB and of the rest to calibrated RGB are one.
std::optional<ColorTuple> hsbOf(const KPColor& color)
{
    const std::optional<std::array<double, 4>> rgba =
        color.colorSpaceName() == KPColorSpaceName::Lab ? calibratedRGBAOfLab(color) : color.rgbaComponents();
    if (!rgba)
        return std::nullopt;
    return hsb_from_rgb({(*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]});
}

// The smallest whole ratio, up to 16, at which a 2w-point tile is whole pixels.
int tileDevicePixelRatio(double w)
{
    constexpr int kMostRatio = 16;
    for (int ratio = 1; ratio < kMostRatio; ++ratio) {
        const double pixels = 2.0 * w * ratio;
        if (std::abs(pixels - std::round(pixels)) < 1e-9 * std::max(1.0, pixels))
            return ratio;
    }
    return kMostRatio;
}

} // namespace

CGColor KPGraphicsContextColor(const KPColor& color)
{
    switch (color.colorSpaceName()) {
    case KPColorSpaceName::DeviceCMYK: return {CGColorSpaceCreateDeviceCMYK(), color.components()};
    case KPColorSpaceName::CalibratedWhite: return {CGColorSpaceCreateDeviceGray(), color.components()};
    default: {
        const std::array<double, 4> rgba = color.rgbaComponents().value_or(std::array<double, 4>{});
        return {CGColorSpaceCreateDeviceRGB(), {rgba.begin(), rgba.end()}};
    }
    }
}

namespace KPExtras {

const KPColorSpace* calibratedD50LabColorSpace()
{
    static const KPColorSpace* object = nullptr;
    return sharedLabObject(object, CGColorSpaceD50Lab());
}

const KPColorSpace* calibratedD65LabColorSpace()
{
    static const KPColorSpace* object = nullptr;
    return sharedLabObject(object, CGColorSpaceD65Lab());
}

std::optional<KPColorSpace> colorSpaceForMainScreen()
{
    std::optional<CGColorSpace> space = CGColorSpaceCreateWithICCProfile(KPMainDisplayOwnProfile());
    if (!space)
        return std::nullopt;
    return KPColorSpace{std::move(*space)};
}

KPColor colorWithCalibratedD50L(double L, double a, double b, double alpha)
{
    return colorWithLab(CGColorSpaceD50Lab(), L, a, b, alpha);
}

KPColor colorWithCalibratedD65L(double L, double a, double b, double alpha)
{
    return colorWithLab(CGColorSpaceD65Lab(), L, a, b, alpha);
}

ColorTuple labAdaptedToD50(ColorTuple lab, IlluminantObserver white)
{
    const auto inverse = [](double t) {
        return t * t * t > gCIEStandardIntentE ? t * t * t : (116.0 * t - 16.0) / gCIEStandardIntentK;
    };
    const double fy = (lab.c1 + 16.0) / 116.0;
    const ColorTuple source = XYZ_of_perfect_diffuser(white);
    const ColorTuple d50 = XYZ_of_perfect_diffuser({});
    const double sourceWhite[3] = {source.c1, source.c2, source.c3};
    const double d50White[3] = {d50.c1, d50.c2, d50.c3};
    double xyz[3] = {inverse(fy + lab.c2 / 500.0) * source.c1, inverse(fy) * source.c2,
                     inverse(fy - lab.c3 / 200.0) * source.c3};
    adapt_XYZ_to_XYZ(xyz, sourceWhite, xyz, d50White, kAdaptationBradford);
    ColorTuple adapted = Lab_from_XYZ_with_white({xyz[0], xyz[1], xyz[2], 1.0}, d50);
    adapted.alpha = lab.alpha;
    return adapted;
}

namespace {

struct LabInSpace {
    const CGColorSpace* space;
    ColorTuple lab;
};

// D65 (either observer) in the D65 Lab space, D50/2° in the D50 one, any other
// white adapted to D50 first.
LabInSpace labInSpaceOf(ColorTuple lab, IlluminantObserver white)
{
    if (white.illuminant == Illuminant::D65)
        return {CGColorSpaceD65Lab(), lab};
    return {CGColorSpaceD50Lab(), white == IlluminantObserver{} ? lab : labAdaptedToD50(lab, white)};
}

} // namespace

KPColor colorWithCalibratedLab(ColorTuple lab, IlluminantObserver white)
{
    const LabInSpace shown = labInSpaceOf(lab, white);
    return colorWithLab(shown.space, shown.lab.c1, shown.lab.c2, shown.lab.c3, shown.lab.alpha);
}

std::optional<std::array<double, 3>> sRGBOfCalibratedLab(ColorTuple lab, IlluminantObserver white)
{
    const LabInSpace shown = labInSpaceOf(lab, white);
    const double components[4] = {shown.lab.c1, shown.lab.c2, shown.lab.c3, 1.0};
    const std::optional<CGColor> color = CGColorCreate(shown.space, components);
    return color ? KPRGBFromLabColor(*color, KPSRGBICCProfile()) : std::nullopt;
}

std::optional<bool> displayShowsCalibratedD50L(double L, double a, double b)
{
    const double components[4] = {L, a, b, 1.0};
    const std::optional<CGColor> lab = CGColorCreate(CGColorSpaceD50Lab(), components);
    return lab ? KPLabColorFitsRGBProfile(*lab, KPMainDisplayProfile()) : std::nullopt;
}

KPColor colorFromHexRGB(const QString& text)
{
    const uint32_t value = scanHexInt(text).value_or(0);
    return KPColor::colorWithCalibratedRed(channel(value, 16), channel(value, 8), channel(value, 0), 1.0);
}

KPColor checkerboardColorWithFirstColor(const KPColor& first, const KPColor& second, double squareWidth)
{
    const double w = squareWidth;
    const int ratio = tileDevicePixelRatio(w);
    if (!(w > 0.0) || 2.0 * w * ratio > std::numeric_limits<int>::max())
        return KPColor::colorWithPatternImage(QImage());
    const int pixels = std::max(1, static_cast<int>(std::lround(2.0 * w * ratio)));
    QImage tile(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (tile.isNull())
        return KPColor::colorWithPatternImage(QImage());
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    // The squares' origins count from the lower left.
    painter.translate(0.0, pixels / static_cast<double>(ratio));
    painter.scale(1.0, -1.0);
    painter.fillRect(QRectF(0.0, 0.0, w, w), first.toQBrush());
    painter.fillRect(QRectF(w, w, w, w), first.toQBrush());
    painter.fillRect(QRectF(0.0, w, w, w), second.toQBrush());
    painter.fillRect(QRectF(w, 0.0, w, w), second.toQBrush());
    painter.end();
    return KPColor::colorWithPatternImage(tile);
}

void setCGFill(const KPColor& color, QPainter& context) { context.setBrush(painterColorOf(KPGraphicsContextColor(color))); }

void setCGStroke(const KPColor& color, QPainter& context)
{
    QPen pen = context.pen();
    pen.setColor(painterColorOf(KPGraphicsContextColor(color)));
    context.setPen(pen);
}

void setCGFillAndStroke(const KPColor& color, QPainter& context)
{
    setCGFill(color, context);
    setCGStroke(color, context);
}

float brightness(const KPColor& color)
{
    const std::optional<ColorTuple> hsb = hsbOf(color);
    return hsb ? static_cast<float>(hsb->c3) : 0.0f;
}

KPColor contrastingBlackOrWhite(const KPColor& color)
{
    const double v = brightness(color) < 0.73f ? 1.0 : 0.0;
    switch (color.colorSpaceName()) {
    case KPColorSpaceName::DeviceRGB: return KPColor::colorWithDeviceRed(v, v, v, 1.0);
    case KPColorSpaceName::CalibratedRGB: return KPColor::colorWithCalibratedRed(v, v, v, 1.0);
    case KPColorSpaceName::DeviceWhite: return KPColor::colorWithDeviceWhite(v, 1.0);
    default: return KPColor::colorWithCalibratedWhite(v, 1.0);
    }
}

CGColor createCGColor(const KPColor& color)
{
    try {
        const std::optional<CGColorSpace> space = cgColorSpaceOf(color);
        const std::optional<CGColor> created = space ? CGColorCreate(&*space, color.components()) : std::nullopt;
        return created.value_or(kCGColorClear());
    } catch (const std::bad_alloc&) {
        return kCGColorClear();
    }
}

std::optional<CGColor> createCGColorForDeviceRGBSpace(const KPColor& color)
{
    const std::optional<std::array<double, 4>> rgba = color.rgbaComponents();
    if (!rgba)
        return std::nullopt;
    const CGColorSpace space = CGColorSpaceCreateDeviceRGB();
    return CGColorCreate(&space, *rgba);
}

} // namespace KPExtras

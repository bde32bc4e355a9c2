// The KPExtras extensions of colour spaces and colours: the Lab colour-space
// objects and the main display's space; colours from Lab values through the
// shared Lab spaces to the display, from hexadecimal text and as a
// checkerboard; fill and stroke of a graphics context, brightness, a contrast
// colour, and colours of the graphics layer.
#pragma once

#include "Common/gui/GraphicsColor.h"
#include "Common/gui/KPColor.h"
#include "color/ColorBasics.h"
#include "color/Reflectance.h"

#include <QPainter>
#include <QString>

#include <array>
#include <optional>

namespace KPExtras {

// Colour spaces (class operations). The Lab objects are made on first request
// and never released; none while their Lab space cannot be made.
const KPColorSpace* calibratedD50LabColorSpace();
const KPColorSpace* calibratedD65LabColorSpace();
// From the main display's own profile (see Common/DisplayProfile.h); none
// when the display has none, or no space can be made from it.
std::optional<KPColorSpace> colorSpaceForMainScreen();

// Colours (class operations). A Lab colour that cannot be made, or that the
// display's profile cannot show, is opaque black.
KPColor colorWithCalibratedD50L(double L, double a, double b, double alpha);
KPColor colorWithCalibratedD65L(double L, double a, double b, double alpha);
// CIELAB judged against the perfect diffuser under the choice, as judged
// against it under D50/2°: through XYZ, adapted (Bradford) between the two whites.
ColorTuple labAdaptedToD50(ColorTuple lab, IlluminantObserver white);
// CIELAB under a choice: D50/2° and D65 (either observer) through their Lab
// spaces, any other white adapted to D50 first.
KPColor colorWithCalibratedLab(ColorTuple lab, IlluminantObserver white);
// The sRGB, in [0, 1], of CIELAB under a choice, through the Lab space
// colorWithCalibratedLab takes, whatever the display: for what leaves the
// screen, such as a report. None while that space cannot be made.
std::optional<std::array<double, 3>> sRGBOfCalibratedLab(ColorTuple lab, IlluminantObserver white);
// Whether the display can show a D50 Lab colour as it is, rather than the
// nearest colour it has; none where colorWithCalibratedD50L gives black.
std::optional<bool> displayShowsCalibratedD50L(double L, double a, double b);
// Calibrated RGB, alpha 1, from bits 16-23 (red), 8-15 and 0-7 of an unsigned
// 32-bit hexadecimal number: leading white space skipped, an optional 0x, a
// number too large saturating at 0xFFFFFFFF. A null string or no number gives
// 0; higher bits are ignored.
KPColor colorFromHexRGB(const QString& text);
// A 2w by 2w tile, the first colour in the squares at the lower left and upper
// right, the second in the other two; a width of 0 or less gives an empty tile.
// A fractional width is kept: the tile is drawn at the smallest whole device
// pixel ratio up to 16 that makes 2w whole pixels, else at 16 with 2w rounded.
KPColor checkerboardColorWithFirstColor(const KPColor& first, const KPColor& second, double squareWidth);

// Colours (instance operations). The graphics context is the painter: its
// brush colour is the fill, its pen colour (width and style kept) the stroke.
void setCGFill(const KPColor& color, QPainter& context);
void setCGStroke(const KPColor& color, QPainter& context);
void setCGFillAndStroke(const KPColor& color, QPainter& context);
// The HSB brightness of the colour's RGB, in single precision; 0 for a pattern.
// A Lab colour's RGB is its sRGB, whatever the display.
float brightness(const KPColor& color);
// White below a brightness of 0.73, black from it on, in the receiver's family:
// device RGB, calibrated RGB, device white, else calibrated white.
KPColor contrastingBlackOrWhite(const KPColor& color);
// In the graphics-layer space of the colour's family; the constant clear
// colour for a pattern.
CGColor createCGColor(const KPColor& color);
// None for a pattern.
std::optional<CGColor> createCGColorForDeviceRGBSpace(const KPColor& color);

} // namespace KPExtras

// The colour setCGFill and setCGStroke give the context: device CMYK for a
// device-CMYK colour, device grey for a calibrated white, device RGB for any
// other (clear for a pattern, which has no RGB).
CGColor KPGraphicsContextColor(const KPColor& color);

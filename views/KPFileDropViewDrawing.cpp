// The drawing of the drop view: a rounded, dashed frame with a soft shadow, a
// block arrow filled with a vertical gradient and given an inner highlight,
// and the message centred under it. The layout keeps the y axis growing
// upward: the painter is flipped once, and text is drawn unflipped at the
// mirrored place.
#include "views/KPFileDropView.h"

#include "Common/gui/KPColor.h"
#include "Common/KPGeometry.h"
#include "Common/ObjectExtras.h"
#include "Common/gui/ShapePaths.h"
#include "Common/gui/StringGeometrics.h"
#include "Common/gui/TextAttributes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QTextDocument>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr double kCornerRadius = 9;
constexpr double kBorderInset = 7;
constexpr double kContentInset = 28;
constexpr double kBorderLineWidth = 4;
constexpr float kDashCycle = 16;
constexpr double kMaxArrowHeight = 90;
constexpr double kArrowTextGap = 7;

// The offset is in window pixels, y growing upward, whatever the painter's
// transform.
struct Shadow {
    QColor color;
    QPointF offset;
    double blurRadius = 0;
};

Shadow outerShadow() { return {KPColor::colorWithCalibratedRed(0, 0, 0, 0.5).toQColor(), {0, -1}, 5}; }

Shadow innerShadow() { return {KPColor::colorWithCalibratedRed(1, 1, 1, 0.75).toQColor(), {0, -1}, 0}; }

QColor arrowTopColor() { return KPColor::colorWithCalibratedWhite(2.0 / 3, 1).toQColor(); }

QColor arrowBottomColor(bool dragInProgress)
{
    return dragInProgress ? KPColor::colorWithCalibratedRed(1, 0, 0, 1).toQColor()
                          : KPColor::colorWithCalibratedWhite(0.5, 1).toQColor();
}

// Maps y-up view coordinates to Qt's y-down ones and back: it is its own inverse.
QTransform viewFlip(double viewHeight) { return QTransform(1, 0, 0, -1, 0, viewHeight); }

QRectF mirrored(const QRectF& rect, double viewHeight)
{
    return {rect.x(), viewHeight - KPMaxY(rect), rect.width(), rect.height()};
}

// --- Shadows and layers ------------------------------------------------------

// A blur radius spans about two standard deviations of a Gaussian.
double blurSigma(double blurRadius, double pixelRatio) { return blurRadius / 2 * pixelRatio; }

int blurReach(double sigma) { return static_cast<int>(std::ceil(3 * sigma)); }

std::vector<float> gaussianKernel(double sigma)
{
    const int reach = blurReach(sigma);
    std::vector<float> kernel(static_cast<std::size_t>(2 * reach + 1));
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const auto weight = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
        kernel[static_cast<std::size_t>(i + reach)] = weight;
        sum += weight;
    }
    for (float& weight : kernel)
        weight /= sum;
    return kernel;
}

// One pass of a separable blur over a width × height grid, along x or along
// y; outside the grid is clear. Each covered cell spreads its weight over its
// neighbours: the layers are mostly clear (a border, an arrow, a line of
// text), so the work follows what was drawn rather than the layer's area.
std::vector<float> blurredAlong(const std::vector<float>& alpha, int width, int height, bool alongX,
                                const std::vector<float>& kernel)
{
    const int reach = static_cast<int>(kernel.size() / 2);
    const int extent = alongX ? width : height;
    const std::ptrdiff_t stride = alongX ? 1 : width;
    std::vector<float> blurred(alpha.size(), 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * width + x;
            const float value = alpha[static_cast<std::size_t>(at)];
            if (value == 0.0f)
                continue;
            const int position = alongX ? x : y;
            const int first = std::max(-reach, -position);
            const int last = std::min(reach, extent - 1 - position);
            for (int k = first; k <= last; ++k)
                blurred[static_cast<std::size_t>(at + k * stride)] += kernel[static_cast<std::size_t>(k + reach)] * value;
        }
    }
    return blurred;
}

std::vector<float> alphaOf(const QImage& layer)
{
    std::vector<float> alpha;
    alpha.reserve(static_cast<std::size_t>(layer.width()) * static_cast<std::size_t>(layer.height()));
    for (int y = 0; y < layer.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            alpha.push_back(static_cast<float>(qAlpha(row[x])) / 255.0f);
    }
    return alpha;
}

// The layer's coverage, blurred, in the shadow's colour.
QImage shadowImageOf(const QImage& layer, const QColor& color, double sigma)
{
    const int width = layer.width();
    const int height = layer.height();
    std::vector<float> alpha = alphaOf(layer);
    if (sigma > 0) {
        const std::vector<float> kernel = gaussianKernel(sigma);
        alpha = blurredAlong(blurredAlong(alpha, width, height, true, kernel), width, height, false, kernel);
    }
    QImage shadow(layer.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    const int red = color.red(), green = color.green(), blue = color.blue();
    const double opacity = color.alphaF() * 255;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float coverage = std::clamp(alpha[static_cast<std::size_t>(y * width + x)], 0.0f, 1.0f);
            if (coverage > 0.0f)
                row[x] = qPremultiply(qRgba(red, green, blue, qRound(coverage * opacity)));
        }
    }
    return shadow;
}

// Draws into an offscreen layer covering bounds (in the painter's current
// coordinates, without its clip) and composites the layer once onto the
// painter, its shadow beneath it: the shadow is cast by the drawing as a whole,
// and both are clipped by the painter's clip. Without a shadow it draws directly.
void paintWithShadow(QPainter& target, const std::optional<Shadow>& shadow, const QRectF& bounds,
                     const std::function<void(QPainter&)>& draw)
{
    if (!shadow) {
        draw(target);
        return;
    }
    const QTransform toDevice = target.deviceTransform();
    // The window's pixel ratio, and an offset when the painter is redirected:
    // target.device() is then not the device painted on.
    const QTransform pixels = target.worldTransform().inverted() * toDevice;
    const double ratio = std::hypot(pixels.m11(), pixels.m12());
    const double sigma = blurSigma(shadow->blurRadius, ratio);
    const int margin = blurReach(sigma) + 1;
    const QRect area = toDevice.mapRect(bounds).toAlignedRect().adjusted(-margin, -margin, margin, margin);
    if (area.isEmpty())
        return;

    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(target.renderHints());
        layerPainter.setTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
        draw(layerPainter);
    }
    // Shadows move by whole device pixels.
    const QPoint shift(qRound(shadow->offset.x() * ratio), qRound(-shadow->offset.y() * ratio));

    target.save();
    // Device pixels from here on.
    target.setWorldTransform(pixels.inverted());
    target.drawImage(area.topLeft() + shift, shadowImageOf(layer, shadow->color, sigma));
    target.drawImage(area.topLeft(), layer);
    target.restore();
}

// --- Layout --------------------------------------------------------------------

struct Layout {
    QRectF border;
    QRectF content;
    QRectF text;
    std::optional<QRectF> arrow; // none when there is no room for it
};

QRectF insetRect(const QRectF& rect, double inset) { return rect.adjusted(inset, inset, -inset, -inset); }

// Moved up by one: the shadow falls below.
QRectF borderRectOf(const QRectF& bounds) { return insetRect(bounds, kBorderInset).translated(0, 1); }

QRectF contentRectOf(const QRectF& bounds) { return insetRect(bounds, kContentInset); }

KPTextAttributes messageAttributesOf(const QFont& systemFont, const QColor& color)
{
    KPTextAttributes attributes;
    QFont bold(systemFont);
    bold.setBold(true);
    attributes.character.setFont(bold);
    attributes.character.setForeground(color);
    attributes.paragraph.setAlignment(Qt::AlignHCenter);
    return attributes;
}

// Measured with the typesetter behaviour 1, the setting put back afterwards.
QSizeF messageSizeIn(const QRectF& content, const QString& message, const KPTextAttributes& attributes)
{
    if (IsEmpty(message))
        return {0, 0};
    const int previous = gNSStringGeometricsTypesetterBehavior;
    gNSStringGeometricsTypesetterBehavior = 1;
    const QSizeF size = Geometrics::sizeForWidth(message, static_cast<float>(content.width()),
                                                 static_cast<float>(content.height()), attributes);
    gNSStringGeometricsTypesetterBehavior = previous;
    return size;
}

// The arrow above the text, 7 apart, the pair centred in the content; with no
// height left for the arrow, the text alone centred.
Layout layoutIn(const QRectF& bounds, const QSizeF& textSize)
{
    Layout layout{borderRectOf(bounds), contentRectOf(bounds), QRectF(QPointF(0, 0), textSize), std::nullopt};
    const QRectF& c = layout.content;
    const double textHeight = textSize.height();
    if (!(c.height() > textHeight)) {
        layout.text = KPCenteredRectInRect(layout.text, c, false);
        return layout;
    }
    const double arrowHeight = std::min(kMaxArrowHeight, c.height() - textHeight);
    const double arrowWidth = 2 * arrowHeight / 3;
    const double textY = c.y() + (c.height() - (arrowHeight + kArrowTextGap + textHeight)) * 0.5;
    layout.text.moveTo(c.x() + (c.width() - textSize.width()) * 0.5, textY);
    layout.arrow = QRectF(c.x() + (c.width() - arrowWidth) * 0.5, textY + textHeight + kArrowTextGap, arrowWidth,
                          arrowHeight);
    return layout;
}

// --- Painting ------------------------------------------------------------------

void fillBackground(QPainter& painter, const QRectF& bounds, const QColor& color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(KPExtras::bezierPathWithRoundedRectangle(bounds, kCornerRadius));
    painter.restore();
}

// The straight parts of the rounded border plus the full circle its corners make.
double borderLengthOf(const QRectF& border)
{
    return 2 * border.width() + 2 * border.height() - 8 * kCornerRadius + 2 * std::numbers::pi * kCornerRadius;
}

// Whole dash cycles round the border; a remainder of exactly half a cycle rounds down.
int dashCyclesIn(double borderLength)
{
    const auto length = static_cast<float>(borderLength);
    const float whole = std::floor(length / kDashCycle);
    return static_cast<int>(std::fmod(length, kDashCycle) > kDashCycle / 2 ? whole + 1 : whole);
}

// Painted 4, unpainted 12, scaled so that whole cycles go round; the phase and
// the square caps centre a dash of 4 + line width on each cycle's start. A
// border too short for one cycle is not drawn.
void strokeBorder(QPainter& painter, const QRectF& border, const QColor& color)
{
    const double length = borderLengthOf(border);
    const int cycles = dashCyclesIn(length);
    if (cycles <= 0)
        return;
    const double scale = length / cycles * 0.0625;
    QPen pen(color, kBorderLineWidth, Qt::CustomDashLine, Qt::SquareCap);
    // Qt counts dashes and their phase in line widths.
    pen.setDashPattern({4 * scale / kBorderLineWidth, 12 * scale / kBorderLineWidth});
    pen.setDashOffset(-2 / kBorderLineWidth);
    const QPainterPath outline = KPExtras::bezierPathWithRoundedRectangle(border, kCornerRadius);
    const double halfLine = kBorderLineWidth / 2;
    paintWithShadow(painter, outerShadow(), outline.boundingRect().adjusted(-halfLine, -halfLine, halfLine, halfLine),
                    [&](QPainter& layer) {
                        layer.setPen(pen);
                        layer.setBrush(Qt::NoBrush);
                        layer.drawPath(outline);
                    });
}

void fillWithVerticalGradient(QPainter& painter, const QPainterPath& shape, const QColor& top, const QColor& bottom)
{
    const QRectF bounds = shape.boundingRect();
    QLinearGradient gradient(QPointF(bounds.x(), KPMaxY(bounds)), QPointF(bounds.x(), bounds.y()));
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(shape);
}

double plusAwayFromZero(double value, double amount) { return value + std::copysign(amount, value); }

// The shadow of the area around the shape, cast into the shape: the area is
// filled far to the left, outside the clip, and its shadow is offset back
// over the shape, so only the shadow shows, along the shape's inside edges.
void paintInnerShadow(QPainter& painter, const QPainterPath& shape, const Shadow& shadow)
{
    const QRectF bounds = shape.boundingRect();
    const double blur = shadow.blurRadius;
    const QRectF reached = bounds.adjusted(-blur, -blur, blur, blur).translated(-shadow.offset);
    const QRectF around = (reached | bounds).adjusted(-1, -1, 1, 1);
    QPainterPath outside;
    outside.addRect(around);
    outside.addPath(shape);
    outside.setFillRule(Qt::OddEvenFill);

    const double away = std::round(around.width());
    Shadow cast = shadow;
    cast.offset = {plusAwayFromZero(away + shadow.offset.x(), 0.1), plusAwayFromZero(shadow.offset.y(), 0.1)};
    const QPainterPath farLeft = outside.translated(-away, 0);

    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    paintWithShadow(painter, cast, farLeft.boundingRect(), [&](QPainter& layer) {
        layer.setPen(Qt::NoPen);
        layer.setBrush(Qt::black);
        layer.drawPath(farLeft);
    });
    painter.restore();
}

// Within one layer, so that the outer shadow is cast by the arrow as a whole.
void paintArrow(QPainter& painter, const QRectF& rect, bool pointsUp, bool dragInProgress)
{
    const double width = rect.width();
    const QPainterPath arrow = KPExtras::bezierPathWithArrowInRect(rect, width * 0.5, width * 0.5,
                                                                   pointsUp ? KPDirection::Up : KPDirection::Down);
    paintWithShadow(painter, outerShadow(), arrow.boundingRect(), [&](QPainter& layer) {
        fillWithVerticalGradient(layer, arrow, arrowTopColor(), arrowBottomColor(dragInProgress));
    });
    paintInnerShadow(painter, arrow, innerShadow());
}

// Laid out from the rectangle's top; a rectangle without area shows nothing.
void drawMessage(QPainter& painter, const QString& message, const KPTextAttributes& attributes, const QRectF& rect,
                 double viewHeight, bool withShadow)
{
    if (rect.isEmpty())
        return;
    const std::unique_ptr<QTextDocument> text = KPMakeAttributedString(message, attributes);
    text->setTextWidth(rect.width());
    const QRectF place = mirrored(rect, viewHeight);
    painter.save();
    painter.setTransform(viewFlip(viewHeight), true);
    paintWithShadow(painter, withShadow ? std::optional(outerShadow()) : std::nullopt, place, [&](QPainter& target) {
        target.translate(place.topLeft());
        text->drawContents(&target, QRectF(QPointF(0, 0), place.size()));
    });
    painter.restore();
}

} // namespace

void KPFileDropView::paintEvent(QPaintEvent*)
{
    const QRectF bounds(0, 0, width(), height());
    const KPTextAttributes attributes = messageAttributesOf(font(), primaryColor_);
    const Layout layout = layoutIn(bounds, messageSizeIn(contentRectOf(bounds), message_, attributes));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(viewFlip(bounds.height()), true);

    if (backgroundColor_.isValid())
        fillBackground(painter, bounds, backgroundColor_);
    if (showBorder_)
        strokeBorder(painter, layout.border, primaryColor_);
    if (showArrow_ && layout.arrow)
        paintArrow(painter, *layout.arrow, flipArrow_, dragInProgress_);
    if (!message_.isEmpty())
        drawMessage(painter, message_, attributes, layout.text, bounds.height(), drawMessageShadow_);
}

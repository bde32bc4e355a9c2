/*
 * Draws images through their representations and settles how points map to pixels. Painters here
 * are expected to have y growing upward, which KPPreparePainter sets up and drawUpright undoes
 * locally for bitmaps, whose rows run downward. A filter-graph image stays a bitmap with a
 * transform until render makes its pixels, and an application image draws through one
 * representation chosen by pixel count.
 */
#include "Common/gui/KPImage.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws a bitmap, whose rows run downward, upright into a rectangle of a
// painter whose y axis grows upward.
void drawUpright(QPainter& painter, const QImage& bitmap, const QRectF& rect)
{
    painter.save();
    // The origin moves to the rectangle's upper edge before the flip, so for y = 10 and height 20
    // the bitmap's first row lies at 30 and the rows run down to 10.
    painter.translate(rect.x(), rect.y() + rect.height());
    painter.scale(1, -1);
    painter.drawImage(QRectF(0, 0, rect.width(), rect.height()), bitmap);
    painter.restore();
}

} // namespace

QString KPStringFromSize(QSizeF size) { return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height()); }

bool KPIsAcceptablePixelSize(qint64 width, qint64 height)
{
    // Dividing the limit avoids the overflow that width times height could cause; height must be
    // tested first, so that it is never a zero divisor.
    return width > 0 && height > 0 && width <= kMostImagePixels / height;
}

std::optional<QSize> KPPixelSizeForPoints(QSizeF points)
{
    // Part of a pixel takes a whole one, so 99.2 gives 100, but the small allowance keeps rounding
    // noise such as 100.0000001 from giving 101.
    const double w = std::ceil(points.width() - 1e-6), h = std::ceil(points.height() - 1e-6);
    // The negated test also refuses NaN, and the upper bounds come before the casts to integers.
    if (!(w >= 1 && h >= 1 && w <= kMostImagePixels && h <= kMostImagePixels))
        return std::nullopt;
    if (!KPIsAcceptablePixelSize(static_cast<qint64>(w), static_cast<qint64>(h)))
        return std::nullopt;
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

void KPPreparePainter(QPainter& painter, QSize pixels, QSizeF points)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Point (0, 0) lands at the bitmap's lower left corner. At 200 pixels for 100 points, the
    // scales are 2 and -2.
    painter.translate(0, pixels.height());
    painter.scale(pixels.width() / points.width(), -pixels.height() / points.height());
}

KPCIImage::KPCIImage(QImage bitmap, QTransform transform) : bitmap_(std::move(bitmap)), transform_(transform) {}

// The origin need not be 0: a bitmap of 40 by 30 turned by 90 degrees about the origin has its
// extent at (-30, 0), 30 wide and 40 high.
QRectF KPCIImage::extent() const { return transform_.mapRect(QRectF(QPointF(0, 0), QSizeF(bitmap_.size()))); }

QImage KPCIImage::render() const
{
    const QRectF e = extent();
    const std::optional<QSize> pixels = KPPixelSizeForPoints(e.size());
    if (!pixels || bitmap_.isNull())
        return {};
    const std::optional<QImage> rendered = KPRenderBitmap(*pixels, QSizeF(*pixels), [&](QPainter& painter) {
        // The transform is combined with this shift and acts on the bitmap first; the shift then
        // brings the extent's corner to (0, 0), without which a rotated image would fall partly
        // outside.
        painter.translate(-e.x(), -e.y());
        painter.setTransform(transform_, true);
        drawUpright(painter, bitmap_, QRectF(QPointF(0, 0), QSizeF(bitmap_.size())));
    });
    return rendered.value_or(QImage());
}

// One point per pixel. The bitmap is copied rather than moved, because its size is read in the
// same argument list, whose order of evaluation is not fixed.
KPBitmapImageRep::KPBitmapImageRep(QImage bitmap) : KPBitmapImageRep(bitmap, QSizeF(bitmap.size())) {}

KPBitmapImageRep::KPBitmapImageRep(QImage bitmap, QSizeF size) : KPImageRep(size), bitmap_(std::move(bitmap)) {}

QString KPBitmapImageRep::description() const
{
    return QStringLiteral("KPBitmapImageRep %1 Size=%2 Pixels=%3x%4 Depth=%5 Alpha=%6")
        .arg(reinterpret_cast<quintptr>(this), 0, 16)
        .arg(KPStringFromSize(size()))
        .arg(pixelsWide())
        .arg(pixelsHigh())
        .arg(bitmap_.depth())
        .arg(bitmap_.hasAlphaChannel() ? QStringLiteral("YES") : QStringLiteral("NO"));
}

void KPBitmapImageRep::draw(QPainter& painter, const QRectF& rect) const { drawUpright(painter, bitmap_, rect); }

KPCIImageRep::KPCIImageRep(KPCIImagePtr image, QSizeF size) : KPImageRep(size), image_(std::move(image)) {}

int KPCIImageRep::pixelsWide() const { return image_ ? static_cast<int>(std::lround(image_->extent().width())) : 0; }

int KPCIImageRep::pixelsHigh() const { return image_ ? static_cast<int>(std::lround(image_->extent().height())) : 0; }

QString KPCIImageRep::description() const
{
    const QRectF e = image_ ? image_->extent() : QRectF();
    return QStringLiteral("KPCIImageRep %1 Size=%2 Extent={{%3, %4}, {%5, %6}}")
        .arg(reinterpret_cast<quintptr>(this), 0, 16)
        .arg(KPStringFromSize(size()))
        .arg(e.x())
        .arg(e.y())
        .arg(e.width())
        .arg(e.height());
}

void KPCIImageRep::draw(QPainter& painter, const QRectF& rect) const
{
    // The graph is rendered afresh at its own extent on each draw and then scaled to the
    // rectangle.
    if (image_)
        drawUpright(painter, image_->render(), rect);
}

// Compares pointers, not contents, and removes every occurrence; an absent one changes nothing.
void KPImage::removeRepresentation(const KPImageRepPtr& rep) { std::erase(representations_, rep); }

bool KPImage::isValid() const { return size_.width() > 0 && size_.height() > 0 && !representations_.empty(); }

void KPImage::draw(QPainter& painter, const QRectF& rect) const
{
    const KPImageRep* best = nullptr;
    // The products are 64-bit so that large sizes cannot overflow an int, and the strict
    // comparison keeps the earlier representation on a tie.
    for (const KPImageRepPtr& rep : representations_)
        if (!best || qint64{rep->pixelsWide()} * rep->pixelsHigh() > qint64{best->pixelsWide()} * best->pixelsHigh())
            best = rep.get();
    if (best)
        best->draw(painter, rect);
}

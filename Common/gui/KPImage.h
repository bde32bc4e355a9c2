// The platform's images: an application image with a size in points and an
// ordered list of representations, bitmap ones on QImage and one that shows a
// filter-graph image; and the filter-graph image itself, a bitmap with a
// transform that is applied only when it is rendered. Coordinates grow
// upward, as in the rest of the library.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

// Immutable, shared by pointer like the platform's: identity matters.
class KPCIImage {
public:
    explicit KPCIImage(QImage bitmap, QTransform transform = {});

    const QImage& bitmap() const { return bitmap_; }
    const QTransform& transform() const { return transform_; }
    // The transformed bitmap's bounds, the bitmap at (0, 0, width, height).
    QRectF extent() const;
    // The transform applied, one pixel per unit of the extent, with its
    // lower-left corner at the extent's origin; null when the extent has no
    // pixels or more than kMostImagePixels.
    QImage render() const;

private:
    QImage bitmap_;
    QTransform transform_;
};
using KPCIImagePtr = std::shared_ptr<const KPCIImage>;

// Bitmaps larger than this are refused rather than allocated.
inline constexpr qint64 kMostImagePixels = qint64{1} << 28;

class KPImageRep {
public:
    virtual ~KPImageRep() = default;
    QSizeF size() const { return size_; }
    void setSize(QSizeF size) { size_ = size; }
    virtual int pixelsWide() const = 0;
    virtual int pixelsHigh() const = 0;
    virtual QString description() const = 0;
    // Draws the whole representation into the rectangle of a painter whose
    // y axis grows upward.
    virtual void draw(QPainter& painter, const QRectF& rect) const = 0;

protected:
    explicit KPImageRep(QSizeF size) : size_(size) {}

private:
    QSizeF size_;
};
using KPImageRepPtr = std::shared_ptr<KPImageRep>;

class KPBitmapImageRep : public KPImageRep {
public:
    // At 72 dpi: one point a pixel.
    explicit KPBitmapImageRep(QImage bitmap);
    KPBitmapImageRep(QImage bitmap, QSizeF size);

    const QImage& bitmap() const { return bitmap_; }
    int pixelsWide() const override { return bitmap_.width(); }
    int pixelsHigh() const override { return bitmap_.height(); }
    QString description() const override;
    void draw(QPainter& painter, const QRectF& rect) const override;

private:
    QImage bitmap_;
};

class KPCIImageRep : public KPImageRep {
public:
    KPCIImageRep(KPCIImagePtr image, QSizeF size);

    const KPCIImagePtr& ciImage() const { return image_; }
    // The extent's size.
    int pixelsWide() const override;
    int pixelsHigh() const override;
    QString description() const override;
    void draw(QPainter& painter, const QRectF& rect) const override;

private:
    KPCIImagePtr image_;
};

class KPImage {
public:
    KPImage() = default;
    explicit KPImage(QSizeF size) : size_(size) {}

    QSizeF size() const { return size_; }
    void setSize(QSizeF size) { size_ = size; }
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    const std::vector<KPImageRepPtr>& representations() const { return representations_; }
    void addRepresentation(KPImageRepPtr rep) { representations_.push_back(std::move(rep)); }
    void removeRepresentation(const KPImageRepPtr& rep);
    // A positive size and something to draw.
    bool isValid() const;
    // Draws the representation with the most pixels into rect.
    void draw(QPainter& painter, const QRectF& rect) const;

private:
    QSizeF size_;
    QString name_;
    std::vector<KPImageRepPtr> representations_;
};

// "{w, h}", as the platform writes sizes.
QString KPStringFromSize(QSizeF size);

// Positive and at most kMostImagePixels in all.
bool KPIsAcceptablePixelSize(qint64 width, qint64 height);
// The pixels a size in points takes at one pixel a point (a fraction of a
// pixel counts whole); none for a size that is not finite or not acceptable.
std::optional<QSize> KPPixelSizeForPoints(QSizeF points);
// Maps a size in points, y up, onto a bitmap of that many pixels, smoothly.
void KPPreparePainter(QPainter& painter, QSize pixels, QSizeF points);

// A transparent bitmap of that many pixels, painted by draw(QPainter&) in
// coordinates of the given size in points; none when the size is refused.
template <typename Draw>
std::optional<QImage> KPRenderBitmap(QSize pixels, QSizeF points, Draw draw)
{
    if (!KPIsAcceptablePixelSize(pixels.width(), pixels.height()))
        return std::nullopt;
    QImage bitmap(pixels, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        KPPreparePainter(painter, pixels, points);
        draw(painter);
    }
    return bitmap;
}

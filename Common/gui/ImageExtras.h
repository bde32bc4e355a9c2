// The KPExtras operations on filter-graph images and application images:
// conversion between the kinds and to bitmaps, cropping, rotation, tinting,
// resolution, choice and pruning of representations, scaled copies, encoding
// and saving. Operations that would need a bitmap of no pixels or of more than
// kMostImagePixels answer none; an angle or resolution that is not a finite
// number (or a resolution of 0 or less) leaves the image as it is.
#pragma once

#include "Common/gui/ImageEncoding.h"
#include "Common/gui/KPColor.h"
#include "Common/gui/KPImage.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace KPExtras {

// Filter-graph images.
// Of the rectangle's size (its origin is not used), showing the whole image.
KPImage NSImageFromRect(const KPCIImagePtr& receiver, const QRectF& rect);
KPImage NSImage(const KPCIImagePtr& receiver);
// Rotated about the origin; the receiver itself unless 0 < degrees < 360.
KPCIImagePtr imageRotatedByDegrees(const KPCIImagePtr& receiver, float degrees);

// Application images.
// The settings this image value lacks print the desktop's defaults: not
// retained, not scaled when resized, the default cache mode (0), not cached
// separately, cache depth not matched, not flipped, not matched on multiple
// resolutions, preferring colour match, not using EPS on a mismatch.
void logImage(const KPImage& receiver);
void logRepresentations(const KPImage& receiver);

template <typename Rep>
std::shared_ptr<Rep> representationOfClass(const KPImage& receiver)
{
    for (const KPImageRepPtr& rep : receiver.representations())
        if (auto of = std::dynamic_pointer_cast<Rep>(rep))
            return of;
    return nullptr;
}

KPImage& normalizeSize(KPImage& receiver);
KPImage& setDPI(KPImage& receiver, float dpi);
std::optional<KPImage> imageFromRect(const KPImage& receiver, const QRectF& rect);
std::optional<KPImage> imageRotatedByDegrees(const KPImage& receiver, float degrees);
// The bitmap turned to the colour's hue, keeping each pixel's saturation,
// value and alpha; none without a bitmap.
std::optional<KPImage> imageTintedWithColor(const KPImage& receiver, const KPColor& color);
void removeRepresentationsExcept(KPImage& receiver, const KPImageRepPtr& keep);
KPImageRepPtr closestImageRepToPixelSize(const KPImage& receiver, double width, double height);
std::shared_ptr<KPBitmapImageRep> bitmapImageRep(const KPImage& receiver);
// 8 bits a sample, RGB and alpha: only the RGB colour-space names
// ("NSCalibratedRGBColorSpace", "NSDeviceRGBColorSpace") make such a bitmap.
std::shared_ptr<KPBitmapImageRep> bitmapImageRepOfSize(const KPImage& receiver, double width, double height,
                                                       const QString& colorSpaceName);

// Graphics-layer images are QImages, owned as values.
std::optional<QImage> CGImage(const KPImage& receiver);
std::optional<KPImage> initWithCGImage(const QImage& image);
// In the source's pixel format and colour space; none for an indexed or
// one-bit source, which no bitmap context takes, or a refused size.
std::optional<QImage> createScaledCGImageFromCGImage(const QImage& image, int32_t width, int32_t height);
KPCIImagePtr CIImage(const KPImage& receiver);

// The encodings of bitmapImageRep; empty without a bitmap or for an unknown type.
QByteArray representationForFileType(const KPImage& receiver, unsigned fileType);
QByteArray PNGRepresentation(const KPImage& receiver);
QByteArray GIFRepresentation(const KPImage& receiver);
QByteArray BMPRepresentation(const KPImage& receiver);
QByteArray JPEG2000Representation(const KPImage& receiver);
QByteArray JPEGRepresentationWithQuality(const KPImage& receiver, double quality);
QByteArray JPEGRepresentation(const KPImage& receiver);
bool saveImageToPath(const KPImage& receiver, const QString& path, const QString& fileName, unsigned fileType);

} // namespace KPExtras

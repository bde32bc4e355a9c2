/*
 * Adds sizing, cropping, rotating, tinting, conversion and saving to images. Operations that make
 * a new picture paint it through imageDrawnBy, while those that need pixels ask bitmapImageRep,
 * which returns an existing bitmap or draws one. The file formats go on from there to
 * KPEncodeBitmap, and saveImageToPath adds the file name and the write. normalizeSize, setDPI and
 * removeRepresentationsExcept change the image they are given; the other operations take it as
 * const.
 */
#include "Common/gui/ImageExtras.h"

#include <QColor>
#include <QColorSpace>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QTransform rotation(float degrees)
{
    QTransform t;
    t.rotate(degrees);
    return t;
}

// A new image of that size whose one bitmap, at a pixel a point, draw paints.
template <typename Draw>
std::optional<KPImage> imageDrawnBy(QSizeF size, Draw draw)
{
    const std::optional<QSize> pixels = KPPixelSizeForPoints(size);
    if (!pixels)
        return std::nullopt;
    std::optional<QImage> bitmap = KPRenderBitmap(*pixels, size, draw);
    if (!bitmap)
        return std::nullopt;
    KPImage image(size);
    // The bitmap and the image get the same size in points, so the bitmap fills the image whatever
    // its pixel count.
    image.addRepresentation(std::make_shared<KPBitmapImageRep>(std::move(*bitmap), size));
    return image;
}

std::shared_ptr<KPBitmapImageRep> firstBitmap(const KPImage& image)
{
    return KPExtras::representationOfClass<KPBitmapImageRep>(image);
}

void setSizeOfBitmapAndImage(KPImage& image, KPBitmapImageRep& rep, QSizeF size)
{
    // Both sizes change together, or the bitmap would no longer match the image that shows it. The
    // representation is held by shared pointer, so other holders of it see the new size too.
    rep.setSize(size);
    image.setSize(size);
}

QImage tintedWithHue(const QImage& bitmap, float hueDegrees)
{
    // Unpremultiplied, as QColor::fromRgba expects. Writing through scanLine detaches the copy, so
    // the source bitmap keeps its pixels.
    QImage tinted = bitmap.convertToFormat(QImage::Format_ARGB32);
    // Folds the angle into the range below 1 that fromHsvF takes: 360 gives 0 and 450 gives 0.25.
    // A negative angle would stay negative, so the caller passes 0 or more.
    const float hue = std::fmod(hueDegrees, 360.0f) / 360.0f;
    for (int y = 0; y < tinted.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < tinted.width(); ++x) {
            const QColor c = QColor::fromRgba(row[x]);
            // Saturation, value and alpha are the pixel's own, so a grey pixel, with saturation 0,
            // stays grey.
            row[x] = QColor::fromHsvF(hue, c.hsvSaturationF(), c.valueF(), c.alphaF()).rgba();
        }
    }
    return tinted;
}

bool isPaintableFormat(QImage::Format format)
{
    // Leaves out formats whose pixels index a colour table, since smooth scaling makes blended
    // colours the table need not hold.
    return format != QImage::Format_Invalid && format != QImage::Format_Mono && format != QImage::Format_MonoLSB &&
           format != QImage::Format_Indexed8;
}

QString fileNameForType(const QString& name, KPBitmapImageFileType type)
{
    const QStringList accepted = KPAcceptedExtensions(type);
    // A leading dot counts as starting an extension if something follows it, so ".png" is kept for
    // PNG. A trailing dot gives an empty extension, so "a." becomes "a.png".
    const qsizetype dot = name.lastIndexOf(u'.');
    const bool hasExtension = dot > 0 || (dot == 0 && name.size() > 1);
    if (hasExtension && accepted.contains(name.mid(dot + 1)))
        return name;
    // Replaces an extension the type does not accept: for JPEG "photo.txt" becomes "photo.jpg",
    // while "photo.jpeg" has already been returned unchanged. The comparison is case-sensitive, so
    // "A.PNG" becomes "A.png".
    return (hasExtension ? name.left(dot) : name) + u'.' + accepted.first();
}

} // namespace

namespace KPExtras {

KPImage NSImageFromRect(const KPCIImagePtr& receiver, const QRectF& rect)
{
    KPImage image(rect.size());
    image.addRepresentation(std::make_shared<KPCIImageRep>(receiver, rect.size()));
    return image;
}

KPImage NSImage(const KPCIImagePtr& receiver)
{
    return NSImageFromRect(receiver, receiver ? receiver->extent() : QRectF());
}

KPCIImagePtr imageRotatedByDegrees(const KPCIImagePtr& receiver, float degrees)
{
    // The negated test also catches NaN. Outside the open interval from 0 to 360 the caller gets
    // the same pointer back, not a copy.
    if (!receiver || !(degrees > 0 && degrees < 360))
        return receiver;
    // No pixels are resampled: the rotation is appended to the transform and so applies after what
    // is already there.
    return std::make_shared<KPCIImage>(receiver->bitmap(), receiver->transform() * rotation(degrees));
}

void logImage(const KPImage& image)
{
    // Size, validity and name are read from the image; the other lines print fixed values.
    qInfo().noquote() << QStringLiteral("NSImage                 size: %1").arg(KPStringFromSize(image.size()));
    qInfo("              isDataRetained: %d", 0);
    qInfo("           scalesWhenResized: %d", 0);
    qInfo("                   cacheMode: %lu", 0ul);
    qInfo("          isCachedSeparately: %d", 0);
    qInfo(" cacheDepthMatchesImageDepth: %d", 0);
    qInfo("                     isValid: %d", image.isValid() ? 1 : 0);
    qInfo("                   isFlipped: %d", 0);
    qInfo(" matchesOnMultipleResolution: %d", 0);
    qInfo("           prefersColorMatch: %d", 1);
    qInfo(" usesEPSOnResolutionMismatch: %d", 0);
    qInfo().noquote() << QStringLiteral("                        name: %1")
                             .arg(image.name().isEmpty() ? QStringLiteral("(null)") : image.name());
}

void logRepresentations(const KPImage& image)
{
    qInfo().noquote() << QStringLiteral("NSImage size: %1").arg(KPStringFromSize(image.size()));
    for (const KPImageRepPtr& rep : image.representations())
        qInfo().noquote() << QStringLiteral("         rep: %1").arg(rep->description());
}

KPImage& normalizeSize(KPImage& receiver)
{
    // Makes one pixel one point. An image with no bitmap representation is left as it is.
    if (const auto rep = firstBitmap(receiver))
        setSizeOfBitmapAndImage(receiver, *rep, QSizeF(rep->pixelsWide(), rep->pixelsHigh()));
    return receiver;
}

KPImage& setDPI(KPImage& receiver, float dpi)
{
    if (!(dpi > 0) || !std::isfinite(dpi))
        return receiver;
    if (const auto rep = firstBitmap(receiver)) {
        // Pixels over dots per inch give inches, and an inch is 72 points: 300 pixels at 150 dpi
        // are 2 inches, or 144 points.
        const float w = static_cast<float>(rep->pixelsWide()) / dpi, h = static_cast<float>(rep->pixelsHigh()) / dpi;
        setSizeOfBitmapAndImage(receiver, *rep, QSizeF(w * 72.0, h * 72.0));
    }
    return receiver;
}

std::optional<KPImage> imageFromRect(const KPImage& receiver, const QRectF& rect)
{
    const QSizeF whole = receiver.size();
    // The size in points serves as the pixel size sought, which favours a representation with one
    // pixel per point.
    const KPImageRepPtr best = closestImageRepToPixelSize(receiver, whole.width(), whole.height());
    // The search finds nothing if no representation has a pixel area above zero; the first one is
    // then used, if there is one.
    const KPImageRepPtr shown =
        best ? best : (receiver.representations().empty() ? nullptr : receiver.representations().front());
    return imageDrawnBy(rect.size(), [&](QPainter& painter) {
        // Moves the corner of rect to the new image's origin: with rect at (10, 20), that point
        // lands on (0, 0). The source is still drawn at its whole size, and what falls outside the
        // bitmap is cut off.
        painter.translate(-rect.x(), -rect.y());
        if (shown)
            shown->draw(painter, QRectF(QPointF(0, 0), whole));
    });
}

std::optional<KPImage> imageRotatedByDegrees(const KPImage& receiver, float degrees)
{
    if (!std::isfinite(degrees))
        return receiver;
    const QSizeF s = receiver.size();
    // The bounding box of the turned image: 100 by 50 becomes 50 by 100 at 90 degrees and about
    // 106 by 106 at 45.
    const QSizeF box = rotation(degrees).mapRect(QRectF(QPointF(0, 0), s)).size();
    return imageDrawnBy(box, [&](QPainter& painter) {
        // The three calls together turn the drawing about the centre of the box; without the
        // translations it would turn about the corner.
        painter.translate(box.width() / 2, box.height() / 2);
        painter.rotate(degrees);
        painter.translate(-box.width() / 2, -box.height() / 2);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Centres the unrotated image in the box. For 100 by 50 turned by 90 degrees the corner is
        // at (-25, 25), and the rotation brings the whole image inside.
        receiver.draw(painter, QRectF(QPointF((box.width() - s.width()) / 2, (box.height() - s.height()) / 2), s));
    });
}

std::optional<KPImage> imageTintedWithColor(const KPImage& receiver, const KPColor& color)
{
    const std::shared_ptr<KPBitmapImageRep> rep = bitmapImageRep(receiver);
    if (!rep) {
        qInfo("Can't get or create a bitmap image rep");
        return std::nullopt;
    }
    // Qt reports a hue of -1 for a colour without one, such as grey; it is raised to 0, so a grey
    // tint gives red.
    const float hue = static_cast<float>(std::max(0.0f, color.toQColor().hsvHueF()) * 360.0f);
    KPImage tinted(rep->size());
    tinted.addRepresentation(std::make_shared<KPBitmapImageRep>(tintedWithHue(rep->bitmap(), hue), rep->size()));
    return tinted;
}

void removeRepresentationsExcept(KPImage& receiver, const KPImageRepPtr& keep)
{
    const std::vector<KPImageRepPtr>& reps = receiver.representations();
    // Checked before anything is removed, so a stranger in keep cannot empty the image.
    if (std::find(reps.begin(), reps.end(), keep) == reps.end()) {
        qInfo("[NSImage removeRepresentationsExcept:] - The specified image rep isn't contained in the image");
        return;
    }
    // Collected first because reps may refer to the image's own list, which the removals below
    // change.
    std::vector<KPImageRepPtr> others;
    std::copy_if(reps.begin(), reps.end(), std::back_inserter(others),
                 [&](const KPImageRepPtr& r) { return r != keep; });
    for (const KPImageRepPtr& rep : others)
        receiver.removeRepresentation(rep);
}

KPImageRepPtr closestImageRepToPixelSize(const KPImage& receiver, double width, double height)
{
    // Three grades of match, best first: the exact size, the smallest that is larger both ways,
    // then the largest of the rest. For 100 by 100, sizes 50, 200 and 400 square give 200; a 300
    // by 80 one is not larger both ways and falls among the rest.
    KPImageRepPtr exact, larger, other;
    float smallestLarger = std::numeric_limits<float>::max(), largestOther = 0;
    for (const KPImageRepPtr& rep : receiver.representations()) {
        const int p = rep->pixelsWide(), q = rep->pixelsHigh();
        // Multiplied as float, since the product of two large int sizes could overflow.
        const float area = static_cast<float>(p) * static_cast<float>(q);
        if (p == width && q == height) {
            if (!exact)
                exact = rep;
        } else if (p > width && q > height) {
            if (area < smallestLarger) {
                smallestLarger = area;
                larger = rep;
            }
        } else if (area > largestOther) {
            largestOther = area;
            other = rep;
        }
    }
    return exact ? exact : larger ? larger : other;
}

std::shared_ptr<KPBitmapImageRep> bitmapImageRep(const KPImage& receiver)
{
    // An existing bitmap is returned by shared pointer, not redrawn. One drawn below is not added
    // to the receiver, so the next call draws it again.
    if (auto rep = firstBitmap(receiver))
        return rep;
    const QSizeF s = receiver.size();
    // Written so that a NaN size fails as well.
    if (!(s.width() > 0 && s.height() > 0))
        return nullptr;
    const std::optional<KPImage> captured =
        imageDrawnBy(s, [&](QPainter& painter) { receiver.draw(painter, QRectF(QPointF(0, 0), s)); });
    return captured ? firstBitmap(*captured) : nullptr;
}

std::shared_ptr<KPBitmapImageRep> bitmapImageRepOfSize(const KPImage& receiver, double width, double height,
                                                       const QString& colorSpaceName)
{
    // The name only decides whether to go on; both accepted names lead to the same rendering.
    if (colorSpaceName != QLatin1String("NSCalibratedRGBColorSpace") &&
        colorSpaceName != QLatin1String("NSDeviceRGBColorSpace"))
        return nullptr;
    if (!(width >= 1 && height >= 1 && width <= kMostImagePixels && height <= kMostImagePixels))
        return nullptr;
    // The casts drop fractions, so a width of 99.9 gives 99 pixels. The image is then stretched to
    // fill these pixels, whatever its proportions.
    const QSize pixels(static_cast<int>(width), static_cast<int>(height));
    std::optional<QImage> bitmap = KPRenderBitmap(pixels, QSizeF(pixels), [&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        receiver.draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    });
    return bitmap ? std::make_shared<KPBitmapImageRep>(std::move(*bitmap)) : nullptr;
}

std::optional<QImage> CGImage(const KPImage& receiver)
{
    const std::shared_ptr<KPBitmapImageRep> rep = bitmapImageRep(receiver);
    return rep ? std::optional<QImage>(rep->bitmap()) : std::nullopt;
}

std::optional<KPImage> initWithCGImage(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    auto rep = std::make_shared<KPBitmapImageRep>(image);
    KPImage made(rep->size());
    made.addRepresentation(std::move(rep));
    return made;
}

std::optional<QImage> createScaledCGImageFromCGImage(const QImage& image, int32_t width, int32_t height)
{
    if (image.isNull() || !isPaintableFormat(image.format()) || !KPIsAcceptablePixelSize(width, height))
        return std::nullopt;
    QImage scaled(width, height, image.format());
    if (scaled.isNull())
        return std::nullopt;
    // A new QImage has no colour space, so the source's is copied over to keep the pixel values'
    // meaning.
    scaled.setColorSpace(image.colorSpace());
    // The pixels of a new QImage are uninitialised until they are filled.
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, width, height), image);
    // Ends the painting before the image is handed out, as the painter still refers to it.
    painter.end();
    return scaled;
}

KPCIImagePtr CIImage(const KPImage& receiver)
{
    const std::shared_ptr<KPBitmapImageRep> rep = bitmapImageRep(receiver);
    return rep ? std::make_shared<KPCIImage>(rep->bitmap()) : nullptr;
}

QByteArray representationForFileType(const KPImage& receiver, unsigned fileType)
{
    const std::optional<KPBitmapImageFileType> type = KPBitmapImageFileTypeFromNumber(fileType);
    // An unknown number skips the bitmap, which might have to be drawn. A non-null rep therefore
    // implies a type, so it can be dereferenced below.
    const std::shared_ptr<KPBitmapImageRep> rep = type ? bitmapImageRep(receiver) : nullptr;
    // No quality is passed, so type 3 uses the writer's default, unlike JPEGRepresentation with
    // its 0.9.
    return rep ? KPEncodeBitmap(rep->bitmap(), *type) : QByteArray();
}

QByteArray PNGRepresentation(const KPImage& receiver) { return representationForFileType(receiver, 4); }
QByteArray GIFRepresentation(const KPImage& receiver) { return representationForFileType(receiver, 2); }
QByteArray BMPRepresentation(const KPImage& receiver) { return representationForFileType(receiver, 1); }
QByteArray JPEG2000Representation(const KPImage& receiver) { return representationForFileType(receiver, 5); }

QByteArray JPEGRepresentationWithQuality(const KPImage& receiver, double quality)
{
    // std::clamp would pass NaN through, so it is turned into 0 first; 1.7 becomes 1.
    const float q = static_cast<float>(std::clamp(std::isnan(quality) ? 0.0 : quality, 0.0, 1.0));
    const std::shared_ptr<KPBitmapImageRep> rep = bitmapImageRep(receiver);
    return rep ? KPEncodeBitmap(rep->bitmap(), KPBitmapImageFileType::JPEG, q) : QByteArray();
}

QByteArray JPEGRepresentation(const KPImage& receiver) { return JPEGRepresentationWithQuality(receiver, 0.9); }

bool saveImageToPath(const KPImage& receiver, const QString& path, const QString& fileName, unsigned fileType)
{
    if (path.isEmpty())
        return false;
    const std::optional<KPBitmapImageFileType> type = KPBitmapImageFileTypeFromNumber(fileType);
    if (!type) {
        qInfo("Unknown bitmap image file type was specified");
        return false;
    }
    // The folder's last component, whether or not the path ends in a slash.
    const QString lastComponent = QFileInfo(QDir::cleanPath(path)).fileName();
    // Without a file name the folder lends its own: a PNG saved to "/a/Photos/" becomes
    // "/a/Photos/Photos.png".
    const QString name = fileNameForType(fileName.isEmpty() ? lastComponent : fileName, *type);
    // Encoded before the file is touched.
    const QByteArray data = representationForFileType(receiver, fileType);
    QFile file(QDir(path).filePath(name));
    // The order matters: opening truncates, so empty data must stop the chain first or a failed
    // encoding would wipe an existing file. QFile creates no folders, so the path must exist. A
    // short write also gives false.
    return !data.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

} // namespace KPExtras

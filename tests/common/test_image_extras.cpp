/*
 * Exercises the KPExtras image helpers on small synthetic bitmaps: rotation, cropping, scaling,
 * resolution, choice of representation, tinting, logging, encoding and saving. Most tests start
 * from a four-colour bitmap whose quadrants tell every corner apart, wrap it in a KPImage, call a
 * helper, and render the result back to a bitmap to look at its pixels. The anonymous namespace
 * holds the shared builders and comparers. Encoded output is read back by another decoder,
 * ImageMagick run as a process or Qt's GIF reader, so an encoder is never checked only against
 * itself. Tests that write files do so under the home of a TemporaryXdgEnvironment, and those that
 * expect messages collect them in a LogCapture.
 */
#include "Common/gui/ImageExtras.h"

#include "../LogCapture.h"
#include "TemporaryXdgEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// qRgb sets alpha to 255, so comparing a pixel with one of these also demands that it be fully
// opaque.
const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255);

// Quadrants, as the rows run (downward): red | green over blue | white.
QImage quadrants(int w = 16, int h = 12)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite));
    return image;
}

// Dereferences the optional without a check, so the bitmap must not be null: initWithCGImage
// answers none for a null QImage.
KPImage imageOf(const QImage& bitmap) { return *KPExtras::initWithCGImage(bitmap); }

// Each call makes a new object, so two representations of the same size and colour still differ
// when compared by pointer. A zero side gives a null QImage, on which fill does nothing.
KPImageRepPtr bitmapOfPixels(int w, int h)
{
    QImage bitmap(w, h, QImage::Format_ARGB32);
    bitmap.fill(Qt::gray);
    return std::make_shared<KPBitmapImageRep>(bitmap);
}

// The tolerance is inclusive and applies to each channel on its own, alpha included; it is not a
// total over the channels.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// A second decoder: ImageMagick's, its format, size and pixels.
struct Decoded {
    // Both members stay empty if the file can't be identified; with a format but null pixels, the
    // file was recognised but its raw data did not have the expected length.
    QString format;
    QImage pixels;
};

Decoded decodeWithImageMagick(const QString& file)
{
    // If the program can't start or rejects the file, its output is empty, the split gives a
    // single field instead of three, and the function answers an empty Decoded rather than failing
    // here.
    QProcess identify;
    identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h\n"), file});
    identify.waitForFinished();
    // identify prints a line for each frame, so only the first line is taken.
    const QStringList fields = QString::fromUtf8(identify.readAllStandardOutput()).split(u'\n').first().split(u' ');
    if (fields.size() != 3)
        return {};
    const int w = fields[1].toInt(), h = fields[2].toInt();
    QProcess convert;
    // Raw RGBA at depth 8 has no header and takes four bytes a pixel, so the 16 x 12 test image
    // must give exactly 768 bytes. The [0] limits the output to the first frame, matching the
    // single line read from identify.
    convert.start(QStringLiteral("convert"), {file + QStringLiteral("[0]"), QStringLiteral("-depth"),
                                              QStringLiteral("8"), QStringLiteral("rgba:-")});
    convert.waitForFinished();
    const QByteArray raw = convert.readAllStandardOutput();
    if (raw.size() != qsizetype{w} * h * 4)
        return {fields[0], {}};
    // This QImage only borrows the buffer of raw. The conversion to another format below makes a
    // copy with its own memory, which is what lets the result outlive raw.
    QImage pixels(reinterpret_cast<const uchar*>(raw.constData()), w, h, w * 4, QImage::Format_RGBA8888);
    return {fields[0], pixels.convertToFormat(QImage::Format_ARGB32)};
}

// The ASSERTs return from this helper only, so a calling test goes on after a failure. The sizes
// are compared first because the loops index decoded with the coordinates of expected.
void expectPixels(const QImage& decoded, const QImage& expected, int tolerance, const char* what)
{
    ASSERT_EQ(decoded.size(), expected.size()) << what;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_TRUE(near(decoded.pixel(x, y), expected.pixel(x, y), tolerance))
                << what << " at " << x << ", " << y << ": " << std::hex << decoded.pixel(x, y) << " for "
                << expected.pixel(x, y);
}

// Samples at one quarter or three quarters of each side: in a 16 x 12 image columns 4 and 12, rows
// 3 and 9. That keeps clear of the borders between quadrants, where scaling or lossy coding may
// mix colours. Row 0 is the top.
QRgb centreOfQuadrant(const QImage& image, int column, int row)
{
    return image.pixel(image.width() * (2 * column + 1) / 4, image.height() * (2 * row + 1) / 4);
}

} // namespace

TEST(FilterGraphImage, RotationAnswersTheSameImageOutsideTheOpenTurn)
{
    // The comparisons below are between shared pointers, so they require the very same object
    // back, not merely an equal image. Only angles strictly between 0 and 360 give a new one; NaN,
    // negative angles and anything past a full turn don't.
    const KPCIImagePtr image = std::make_shared<KPCIImage>(quadrants());
    for (float degrees : {0.0f, 360.0f, -90.0f, 400.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(KPExtras::imageRotatedByDegrees(image, degrees), image) << degrees;
    const KPCIImagePtr turned = KPExtras::imageRotatedByDegrees(image, 90);
    ASSERT_NE(turned, image);
    // Equal cache keys mean that both images still share one pixel buffer.
    EXPECT_EQ(turned->bitmap().cacheKey(), image->bitmap().cacheKey()) << "applied only when rendered";
    // The turn is about the origin with y upward, so (x, y) goes to (-y, x): the 16 x 12 extent
    // comes to span -12 to 0 across and 0 to 16 up.
    const QRectF e = turned->extent();
    EXPECT_NEAR(e.x(), -12, 1e-9);
    EXPECT_NEAR(e.y(), 0, 1e-9);
    EXPECT_NEAR(e.width(), 12, 1e-9);
    EXPECT_NEAR(e.height(), 16, 1e-9);
}

TEST(FilterGraphImage, BecomesAnImageOfTheRectanglesSizeShowingItWhole)
{
    const KPCIImagePtr image = std::make_shared<KPCIImage>(quadrants());
    // Only the size of the rectangle counts. Its origin of 50, 50 lies wholly outside the 16 x 12
    // image and still doesn't shift or crop what is shown.
    const KPImage shown = KPExtras::NSImageFromRect(image, QRectF(50, 50, 32, 24));
    EXPECT_EQ(shown.size(), QSizeF(32, 24));
    ASSERT_EQ(shown.representations().size(), 1u);
    const auto rep = KPExtras::representationOfClass<KPCIImageRep>(shown);
    ASSERT_TRUE(rep);
    // The representation refers to the filter image itself, and no bitmap exists yet; one is drawn
    // only when bitmapImageRep is asked for it below.
    EXPECT_EQ(rep->ciImage(), image);
    EXPECT_FALSE(KPExtras::representationOfClass<KPBitmapImageRep>(shown));
    EXPECT_EQ(KPExtras::NSImage(image).size(), QSizeF(16, 12));

    // Drawn into its bitmap, the whole image scaled to the size, upright.
    const QImage bitmap = KPExtras::bitmapImageRep(shown)->bitmap();
    ASSERT_EQ(bitmap.size(), QSize(32, 24));
    EXPECT_EQ(centreOfQuadrant(bitmap, 0, 0), kRed);
    EXPECT_EQ(centreOfQuadrant(bitmap, 1, 1), kWhite);

    // A quarter turn counter-clockwise: the top right comes to the top left.
    const QImage turned =
        KPExtras::bitmapImageRep(KPExtras::NSImage(KPExtras::imageRotatedByDegrees(image, 90)))->bitmap();
    // The negative origin of the turned extent must be allowed for when drawing, or the 12 x 16
    // bitmap would miss the picture. Red goes from top left to bottom left, and white from bottom
    // right to top right.
    ASSERT_EQ(turned.size(), QSize(12, 16));
    EXPECT_EQ(centreOfQuadrant(turned, 0, 0), kGreen);
    EXPECT_EQ(centreOfQuadrant(turned, 0, 1), kRed);
    EXPECT_EQ(centreOfQuadrant(turned, 1, 0), kWhite);
}

TEST(ImageRotation, TheBoundingBoxOfTheTurnedImage)
{
    QImage wide(100, 50, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    const KPImage image = imageOf(wide);
    struct Case {
        float degrees;
        QSizeF size;
    };
    // At 45 degrees both sides are (100 + 50) x 0.70711 = 106.066. Unlike the filter image
    // version, this one does turn by -90, which gives the same box as 90.
    const Case cases[] = {
        {90, {50, 100}}, {0, {100, 50}}, {180, {100, 50}}, {45, {106.066, 106.066}}, {-90, {50, 100}}};
    for (const Case& c : cases) {
        const std::optional<KPImage> turned = KPExtras::imageRotatedByDegrees(image, c.degrees);
        ASSERT_TRUE(turned) << c.degrees;
        EXPECT_NEAR(turned->size().width(), c.size.width(), 1e-3) << c.degrees;
        EXPECT_NEAR(turned->size().height(), c.size.height(), 1e-3) << c.degrees;
    }
    // The box alone can't tell the direction of the turn; green arriving at the top left shows
    // that it is counter-clockwise.
    const QImage upright =
        KPExtras::bitmapImageRep(*KPExtras::imageRotatedByDegrees(imageOf(quadrants()), 90))->bitmap();
    EXPECT_EQ(centreOfQuadrant(upright, 0, 0), kGreen);
    // An angle that isn't finite gives an image with the same representation objects instead of
    // none, so callers still have something to show.
    for (float unusable : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        const std::optional<KPImage> same = KPExtras::imageRotatedByDegrees(image, unusable);
        ASSERT_TRUE(same);
        EXPECT_EQ(same->representations(), image.representations());
    }
}

TEST(ImageCropping, ThePartInsideTheRectangleInUpwardCoordinates)
{
    const KPImage image = imageOf(quadrants());
    // With y counted upward, this rectangle starts at mid-height and reaches the top, which is
    // rows 0 to 5 of the bitmap, all green. Read downward, the same numbers would select the white
    // quadrant.
    const std::optional<KPImage> upperRight = KPExtras::imageFromRect(image, QRectF(8, 6, 8, 6));
    ASSERT_TRUE(upperRight);
    EXPECT_EQ(upperRight->size(), QSizeF(8, 6));
    const QImage bitmap = KPExtras::bitmapImageRep(*upperRight)->bitmap();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(bitmap.pixel(x, y), kGreen) << x << ", " << y;
    // The origin is the lower left corner, hence blue; red would mean that the flip between the
    // two coordinate systems was lost.
    const std::optional<KPImage> lowerLeft = KPExtras::imageFromRect(image, QRectF(0, 0, 8, 6));
    EXPECT_EQ(centreOfQuadrant(KPExtras::bitmapImageRep(*lowerLeft)->bitmap(), 0, 0), kBlue);
}

TEST(ImageSizes, NoSizeOrTooManyPixelsAnswersNone)
{
    const KPImage image = imageOf(quadrants());
    // Covers an empty side, a negative side, 400 million pixels, and sizes that aren't finite and
    // so can't be converted to a pixel count.
    const QRectF refused[] = {{0, 0, 0, 5},
                              {0, 0, 5, -1},
                              {0, 0, 20000, 20000},
                              {0, 0, std::nan(""), 4},
                              {0, 0, std::numeric_limits<double>::infinity(), 4}};
    for (const QRectF& r : refused) {
        EXPECT_FALSE(KPExtras::imageFromRect(image, r)) << r.width() << " x " << r.height();
        EXPECT_FALSE(
            KPExtras::bitmapImageRepOfSize(image, r.width(), r.height(), QStringLiteral("NSCalibratedRGBColorSpace")));
        // NSImageFromRect accepts any rectangle, because nothing is drawn at that point. The
        // refusal comes when a bitmap is asked for.
        EXPECT_FALSE(KPExtras::bitmapImageRep(KPExtras::NSImageFromRect(std::make_shared<KPCIImage>(quadrants()), r)));
    }
    EXPECT_FALSE(KPExtras::imageRotatedByDegrees(KPImage(QSizeF(0, 0)), 30));
    EXPECT_FALSE(KPExtras::createScaledCGImageFromCGImage(quadrants(), 0, 10));
    // 2 to the 30th pixels, which at four bytes each would need 4 GiB.
    EXPECT_FALSE(KPExtras::createScaledCGImageFromCGImage(quadrants(), 1 << 15, 1 << 15));
    EXPECT_FALSE(KPExtras::createScaledCGImageFromCGImage(quadrants(), -4, 10));
}

TEST(ImageResolution, SetDPIAndNormalizeSize)
{
    // The pixels are left uninitialised, as this test looks only at sizes.
    KPImage image = imageOf(QImage(200, 100, QImage::Format_ARGB32));
    // A point is 1/72 inch, so 200 pixels at 144 dpi measure 200 x 72 / 144 = 100 points. The size
    // of the representation has to follow that of the image.
    KPExtras::setDPI(image, 144);
    EXPECT_NEAR(image.size().width(), 100, 1e-4);
    EXPECT_NEAR(image.size().height(), 50, 1e-4);
    EXPECT_EQ(image.representations().front()->size(), image.size());
    // A resolution that is zero, negative or not finite must leave the earlier size of 100 x 50 in
    // place.
    for (float unusable :
         {0.0f, -72.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        KPExtras::setDPI(image, unusable);
        EXPECT_NEAR(image.size().width(), 100, 1e-4) << unusable;
    }
    // Goes back to one point per pixel, undoing the 144 dpi set above.
    KPExtras::normalizeSize(image);
    EXPECT_EQ(image.size(), QSizeF(200, 100));
    EXPECT_EQ(image.representations().front()->size(), QSizeF(200, 100));

    // Without a bitmap nothing changes.
    KPImage drawn = KPExtras::NSImageFromRect(std::make_shared<KPCIImage>(quadrants()), QRectF(0, 0, 30, 30));
    KPExtras::setDPI(drawn, 144);
    KPExtras::normalizeSize(drawn);
    EXPECT_EQ(drawn.size(), QSizeF(30, 30));
}

TEST(ImageRepresentations, TheClosestToAPixelSize)
{
    struct Case {
        const char* name;
        std::vector<QSize> reps;
        QSize wanted;
        int answer; // index, -1 for none
    };
    // A representation counts as larger only if both sides reach the wanted ones; among those the
    // smallest area wins. Failing that, the largest area of the rest is taken: 48 x 80 = 3840
    // beats 32 x 32 = 1024, and 200 x 10 = 2000 beats 20 x 20 = 400. Ties go to the earlier one,
    // as with the two areas of 8000.
    const Case cases[] = {
        {"the smallest larger", {{32, 32}, {128, 128}, {256, 256}}, {64, 64}, 1},
        {"the largest of the others", {{32, 32}, {48, 80}}, {64, 64}, 1},
        {"an exact one", {{32, 32}, {128, 128}, {64, 64}, {64, 64}}, {64, 64}, 2},
        {"the first of equal larger areas", {{100, 80}, {80, 100}}, {64, 64}, 0},
        {"larger in one side only is other", {{200, 10}, {20, 20}}, {64, 64}, 0},
        {"no area is never chosen", {{0, 0}, {0, 50}}, {64, 64}, -1},
        {"none", {}, {64, 64}, -1},
    };
    for (const Case& c : cases) {
        KPImage image(QSizeF(64, 64));
        for (QSize s : c.reps)
            image.addRepresentation(bitmapOfPixels(s.width(), s.height()));
        const KPImageRepPtr closest = KPExtras::closestImageRepToPixelSize(image, c.wanted.width(), c.wanted.height());
        if (c.answer < 0)
            EXPECT_FALSE(closest) << c.name;
        else
            EXPECT_EQ(closest, image.representations()[c.answer]) << c.name;
    }
}

TEST(ImageRepresentations, RemovingAllButOne)
{
    KPImage image(QSizeF(10, 10));
    // The widths 10, 11 and 12 tell the three apart; the one kept is the middle one, so neither
    // the first nor the last can be kept by accident.
    for (int i = 0; i < 3; ++i)
        image.addRepresentation(bitmapOfPixels(10 + i, 10));
    const KPImageRepPtr kept = image.representations()[1];
    {
        LogCapture log;
        KPExtras::removeRepresentationsExcept(image, bitmapOfPixels(11, 10)); // equal, not the same
        EXPECT_EQ(
            log.lines,
            QStringList{QStringLiteral(
                "[NSImage removeRepresentationsExcept:] - The specified image rep isn't contained in the image")});
        // A representation that isn't in the image must not empty it: the call logs a line and
        // removes nothing.
        EXPECT_EQ(image.representations().size(), 3u);
    }
    KPExtras::removeRepresentationsExcept(image, kept);
    ASSERT_EQ(image.representations().size(), 1u);
    EXPECT_EQ(image.representations().front(), kept);
}

TEST(ImageBitmaps, BitmapOfTheImageAndRenderedToASize)
{
    KPImage empty;
    EXPECT_FALSE(KPExtras::bitmapImageRep(empty));
    EXPECT_FALSE(KPExtras::CGImage(empty));
    EXPECT_FALSE(KPExtras::CIImage(empty));
    EXPECT_FALSE(KPExtras::initWithCGImage(QImage()));

    const KPImage image = imageOf(quadrants());
    // An image that already has a bitmap answers that same object; nothing is drawn or copied.
    EXPECT_EQ(KPExtras::bitmapImageRep(image), image.representations().front()) << "its own first bitmap";
    EXPECT_EQ(KPExtras::CGImage(image)->pixel(0, 0), kRed);
    EXPECT_EQ(KPExtras::CIImage(image)->extent(), QRectF(0, 0, 16, 12));

    // Fractions of a pixel are cut off, not rounded: 32.9 becomes 32.
    const auto big = KPExtras::bitmapImageRepOfSize(image, 32.9, 24.2, QStringLiteral("NSDeviceRGBColorSpace"));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->bitmap().size(), QSize(32, 24));
    EXPECT_TRUE(big->bitmap().hasAlphaChannel());
    EXPECT_EQ(centreOfQuadrant(big->bitmap(), 1, 0), kGreen);
    // Only RGB is drawn here; grey, CMYK and unknown names are refused rather than replaced by a
    // default.
    for (const char* name : {"NSCalibratedWhiteColorSpace", "NSDeviceCMYKColorSpace", "nonsense"})
        EXPECT_FALSE(KPExtras::bitmapImageRepOfSize(image, 32, 24, QString::fromLatin1(name))) << name;
}

TEST(ImageBitmaps, ScaledCopiesKeepTheSourcesLayout)
{
    const QImage formats[] = {quadrants(), quadrants().convertToFormat(QImage::Format_RGB32),
                              quadrants().convertToFormat(QImage::Format_RGBA8888),
                              quadrants().convertToFormat(QImage::Format_Grayscale8)};
    // The result must keep the pixel format of its source. The colour is checked against the
    // source's own pixel, so the grey version is held to its own values.
    for (const QImage& source : formats) {
        const std::optional<QImage> scaled = KPExtras::createScaledCGImageFromCGImage(source, 32, 24);
        ASSERT_TRUE(scaled) << source.format();
        EXPECT_EQ(scaled->size(), QSize(32, 24));
        EXPECT_EQ(scaled->format(), source.format());
        EXPECT_EQ(centreOfQuadrant(*scaled, 1, 1), centreOfQuadrant(source, 1, 1));
    }
    // A palette image is refused rather than converted, since keeping its layout would rule out
    // blended colours that are not in the palette.
    EXPECT_FALSE(
        KPExtras::createScaledCGImageFromCGImage(quadrants().convertToFormat(QImage::Format_Indexed8), 32, 24));
    EXPECT_FALSE(KPExtras::createScaledCGImageFromCGImage(QImage(), 32, 24));
}

TEST(ImageTint, TakesTheColoursHueKeepingSaturationValueAndAlpha)
{
    // Each pixel tests one property: full saturation, half saturation, no saturation, and partial
    // alpha. Turning the hue to blue takes (128, 64, 64) to (64, 64, 128), with the same largest
    // and smallest channel. The tolerance of 1 allows for rounding on the way through HSV.
    QImage bitmap(4, 1, QImage::Format_ARGB32);
    bitmap.setPixel(0, 0, qRgba(255, 0, 0, 255));
    bitmap.setPixel(1, 0, qRgba(128, 64, 64, 255));
    bitmap.setPixel(2, 0, qRgba(90, 90, 90, 255));
    bitmap.setPixel(3, 0, qRgba(0, 200, 0, 100));
    const std::optional<KPImage> tinted =
        KPExtras::imageTintedWithColor(imageOf(bitmap), KPColor::colorWithCalibratedRed(0, 0, 1, 1));
    ASSERT_TRUE(tinted);
    const QImage out = KPExtras::bitmapImageRep(*tinted)->bitmap();
    EXPECT_TRUE(near(out.pixel(0, 0), qRgba(0, 0, 255, 255), 1));
    EXPECT_TRUE(near(out.pixel(1, 0), qRgba(64, 64, 128, 255), 1));
    EXPECT_TRUE(near(out.pixel(2, 0), qRgba(90, 90, 90, 255), 1)) << "grey has no hue to change";
    EXPECT_TRUE(near(out.pixel(3, 0), qRgba(0, 0, 200, 100), 1));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgba(255, 0, 0, 255)) << "the receiver's bitmap is left alone";

    LogCapture log;
    // With no representation there is no bitmap to tint, so the answer is none and exactly one
    // line is logged.
    EXPECT_FALSE(KPExtras::imageTintedWithColor(KPImage(), KPColor::blackColor()));
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("Can't get or create a bitmap image rep")});
}

TEST(ImageLog, TheSettingsLinesAndTheRepresentations)
{
    KPImage image = imageOf(quadrants());
    image.setName(QStringLiteral("swatch"));
    LogCapture log;
    KPExtras::logImage(image);
    const QStringList expected = {
        QStringLiteral("NSImage                 size: {16, 12}"),
        QStringLiteral("              isDataRetained: 0"),
        QStringLiteral("           scalesWhenResized: 0"),
        QStringLiteral("                   cacheMode: 0"),
        QStringLiteral("          isCachedSeparately: 0"),
        QStringLiteral(" cacheDepthMatchesImageDepth: 0"),
        QStringLiteral("                     isValid: 1"),
        QStringLiteral("                   isFlipped: 0"),
        QStringLiteral(" matchesOnMultipleResolution: 0"),
        QStringLiteral("           prefersColorMatch: 1"),
        QStringLiteral(" usesEPSOnResolutionMismatch: 0"),
        QStringLiteral("                        name: swatch"),
    };
    EXPECT_EQ(log.lines, expected);
    // The labels are right-aligned so that the colons line up in column 28; a new setting has to
    // be padded to match.
    for (const QString& line : log.lines)
        EXPECT_EQ(line.indexOf(u':'), 28) << line.toStdString();

    // The capture is still the same one, so the earlier lines have to go before counting. A header
    // and one line for each of the two representations make three.
    log.lines.clear();
    image.addRepresentation(bitmapOfPixels(4, 4));
    KPExtras::logRepresentations(image);
    ASSERT_EQ(log.lines.size(), 3);
    EXPECT_EQ(log.lines[0], QStringLiteral("NSImage size: {16, 12}"));
    EXPECT_TRUE(log.lines[1].startsWith(QStringLiteral("         rep: KPBitmapImageRep")));
    EXPECT_TRUE(log.lines[2].contains(QStringLiteral("Pixels=4x4")));
}

TEST(ImageEncoding, EveryFormatReadsBackInASecondDecoder)
{
    const TemporaryXdgEnvironment environment;
    const KPImage image = imageOf(quadrants());
    struct Case {
        unsigned type;
        const char* file;
        const char* magickFormat;
        int tolerance;
    };
    // The number is the file type passed to saveImageToPath. Four flat colours fit a GIF palette,
    // so every format but JPEG has to come back exactly.
    const Case cases[] = {{0, "q.tif", "TIFF", 0},  {1, "q.bmp", "BMP", 0}, {2, "q.gif", "GIF", 0},
                          {3, "q.jpg", "JPEG", 40}, {4, "q.png", "PNG", 0}, {5, "q.jp2", "JP2", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(KPExtras::saveImageToPath(image, environment.home().path(), QString::fromLatin1(c.file), c.type)) << c.file;
        const Decoded decoded = decodeWithImageMagick(environment.home().filePath(QString::fromLatin1(c.file)));
        EXPECT_TRUE(decoded.format.startsWith(QString::fromLatin1(c.magickFormat)))
            << c.file; // BMP3: its header version
        if (c.tolerance == 0) {
            expectPixels(decoded.pixels, quadrants(), 0, c.file);
        } else {
            // JPEG smears colour across the borders between quadrants, so only their centres are
            // compared, with a wide tolerance.
            ASSERT_EQ(decoded.pixels.size(), QSize(16, 12)) << c.file;
            for (int column = 0; column < 2; ++column)
                for (int row = 0; row < 2; ++row)
                    EXPECT_TRUE(near(centreOfQuadrant(decoded.pixels, column, row),
                                     centreOfQuadrant(quadrants(), column, row), c.tolerance))
                        << c.file;
        }
    }
}

TEST(ImageEncoding, TransparencySurvivesWhereTheFormatHoldsIt)
{
    const TemporaryXdgEnvironment environment;
    QImage bitmap = quadrants(8, 8);
    // Clears the left half of the top row only, so that clear and opaque pixels lie side by side
    // and a slip by one column or row would show.
    for (int x = 0; x < 4; ++x)
        bitmap.setPixel(x, 0, qRgba(0, 0, 0, 0));
    const KPImage image = imageOf(bitmap);
    ASSERT_TRUE(KPExtras::saveImageToPath(image, environment.home().path(), QStringLiteral("a.jp2"), 5));
    expectPixels(decodeWithImageMagick(environment.home().filePath(QStringLiteral("a.jp2"))).pixels, bitmap, 0, "JPEG 2000");

    // giflib's GIF read by Qt: the clear pixels have the transparent index.
    QBuffer gif;
    // The buffer is filled while closed, because setData has no effect on an open one;
    // QImageReader opens it for reading itself.
    gif.setData(KPExtras::GIFRepresentation(image));
    QImageReader reader(&gif, "gif");
    const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(read.size(), QSize(8, 8)) << reader.errorString().toStdString();
    EXPECT_EQ(qAlpha(read.pixel(0, 0)), 0);
    EXPECT_EQ(read.pixel(5, 0), kGreen);
    EXPECT_EQ(read.pixel(7, 7), kWhite);
}

// A failed read gives a null image, which stays null through the conversion. Callers therefore
// compare the size before looking at pixels.
QImage readGIF(const QByteArray& bytes)
{
    QBuffer gif;
    gif.setData(bytes);
    return QImageReader(&gif, "gif").read().convertToFormat(QImage::Format_ARGB32);
}

// Up to 256 colours a GIF holds exactly, whatever they are: none is moved to
// a colour cube's corner.
TEST(ImageEncoding, AGIFOfFewColoursKeepsEveryPixel)
{
    QImage four(8, 8, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgb(0x12, 0x34, 0x56), qRgb(0xFE, 0x01, 0x80), qRgb(0x07, 0x07, 0x08), kWhite};
    // Splits the image into four blocks of 4 x 4, the index running from 0 at the top left to 3 at
    // the bottom right.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            four.setPixel(x, y, colours[(x / 4) + 2 * (y / 4)]);
    // Red depends only on x and green only on y, with 16 distinct values each, so all 256 pixels
    // differ and fill the palette completely.
    QImage full(16, 16, QImage::Format_ARGB32); // 256 colours of no cube
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            full.setPixel(x, y, qRgb(x * 16 + 3, y * 16 + 5, (x * 7 + y * 11) % 256));
    QImage clear = full; // 255 colours and the transparent entry
    // Writing to the copy detaches it, so full keeps its 256 colours. One opaque colour makes way
    // for the transparent entry, which again makes exactly 256.
    clear.setPixel(15, 15, qRgba(0, 0, 0, 0));
    for (const auto& [image, what] : {std::pair{four, "four"}, {full, "256"}, {clear, "255 and clear"}}) {
        const QImage read = readGIF(KPExtras::GIFRepresentation(imageOf(image)));
        ASSERT_EQ(read.size(), image.size()) << what;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(read.pixel(x, y), image.pixel(x, y)) << what << " at " << x << ", " << y;
    }
}

// Beyond 256 colours the palette follows the image: nearer on average than
// Qt's fixed cube.
TEST(ImageEncoding, AGIFOfManyColoursChoosesItsPaletteFromThem)
{
    // All 4096 pixels have different colours, sixteen times what a palette can hold.
    QImage ramp(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    // The mean absolute difference per colour channel, over 4096 pixels of three channels. Alpha
    // isn't counted.
    const auto meanError = [&ramp](const QImage& read) {
        double sum = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const QRgb a = read.pixel(x, y), b = ramp.pixel(x, y);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        return sum / (64.0 * 64.0 * 3.0);
    };
    // Threshold dithering takes the nearest palette entry without spreading the error, which makes
    // this a fair yardstick for a pixel by pixel comparison.
    const QImage cube = ramp.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
                            .convertToFormat(QImage::Format_ARGB32);
    const QImage read = readGIF(KPExtras::GIFRepresentation(imageOf(ramp)));
    ASSERT_EQ(read.size(), ramp.size());
    EXPECT_LT(meanError(read), meanError(cube) / 2) << meanError(read) << " against the cube's " << meanError(cube);
    // Encoding the same image twice must give the same bytes, so the choice of palette can't
    // depend on chance or on state left from an earlier call.
    EXPECT_EQ(KPExtras::GIFRepresentation(imageOf(ramp)), KPExtras::GIFRepresentation(imageOf(ramp)));
}

// Bounds the error of each single pixel, where a mean could hide a few colours that are far off.
TEST(ImageEncoding, ManyColoursInAGIFStayWithinItsPalette)
{
    QImage ramp(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    QBuffer gif;
    gif.setData(KPExtras::GIFRepresentation(imageOf(ramp)));
    const QImage read = QImageReader(&gif, "gif").read().convertToFormat(QImage::Format_ARGB32);
    // The nearest of a 6 × 6 × 6 cube: half its step of 51 at most.
    expectPixels(read, ramp, 26, "GIF of 4096 colours");
}

TEST(ImageEncoding, JPEGQualityIsClampedToTheUnitRange)
{
    QImage ramp(32, 32, QImage::Format_RGB32);
    // A ramp with a busy blue channel, so that the quality setting has detail to discard and
    // changes the bytes.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ramp.setPixel(x, y, qRgb(x * 8, y * 8, (x * y) % 256));
    const KPImage image = imageOf(ramp);
    EXPECT_EQ(KPExtras::JPEGRepresentationWithQuality(image, 1.5), KPExtras::JPEGRepresentationWithQuality(image, 1.0));
    EXPECT_EQ(KPExtras::JPEGRepresentationWithQuality(image, -1), KPExtras::JPEGRepresentationWithQuality(image, 0));
    // The default quality is 0.9.
    EXPECT_EQ(KPExtras::JPEGRepresentation(image), KPExtras::JPEGRepresentationWithQuality(image, 0.9));
    // Without this the equalities above would also hold for an encoder that ignored the quality
    // altogether.
    EXPECT_NE(KPExtras::JPEGRepresentationWithQuality(image, 0), KPExtras::JPEGRepresentationWithQuality(image, 1));
    // The types run from 0 to 5, so 6 is the first unknown one and gives no data.
    EXPECT_TRUE(KPExtras::representationForFileType(image, 6).isEmpty());
}

TEST(ImageSaving, TheNameGetsTheTypesExtension)
{
    const TemporaryXdgEnvironment environment;
    const KPImage image = imageOf(quadrants());
    struct Case {
        QString name;
        unsigned type;
        QString written;
    };
    // Only the last extension is replaced, so photo.tar.gz becomes photo.tar.bmp. The alternative
    // spellings jpeg and tiff are kept, but PNG in capitals is rewritten in lower case. In .hidden
    // the whole name counts as the extension, which leaves nothing before .gif.
    const Case cases[] = {
        {QStringLiteral("photo"), 4, QStringLiteral("photo.png")},
        {QStringLiteral("photo.jpg"), 4, QStringLiteral("photo.png")},
        {QStringLiteral("photo.png"), 4, QStringLiteral("photo.png")},
        {QStringLiteral("photo.PNG"), 4, QStringLiteral("photo.png")},
        {QStringLiteral("photo.jpeg"), 3, QStringLiteral("photo.jpeg")},
        {QStringLiteral("photo.tiff"), 0, QStringLiteral("photo.tiff")},
        {QStringLiteral("photo.tar.gz"), 1, QStringLiteral("photo.tar.bmp")},
        {QStringLiteral(".hidden"), 2, QStringLiteral(".gif")},
    };
    for (const Case& c : cases) {
        QDir folder(environment.home().filePath(QStringLiteral("out")));
        // Starts each case with an empty folder, so that the listing below proves that exactly one
        // file was written. Hidden files are listed too, or .gif would not be seen.
        folder.removeRecursively();
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        ASSERT_TRUE(KPExtras::saveImageToPath(image, folder.path(), c.name, c.type)) << c.name.toStdString();
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{c.written}) << c.name.toStdString();
        EXPECT_EQ(decodeWithImageMagick(folder.filePath(c.written)).pixels.size(), QSize(16, 12))
            << c.name.toStdString();
    }

    // Without a name the file is called after its folder, whose own extension is replaced in the
    // same way: album.jpg gives album.png inside it.
    const QString named = environment.home().filePath(QStringLiteral("album.jpg"));
    ASSERT_TRUE(QDir().mkpath(named));
    ASSERT_TRUE(KPExtras::saveImageToPath(image, named, QString(), 4));
    EXPECT_EQ(QDir(named).entryList(QDir::Files), QStringList{QStringLiteral("album.png")});
    EXPECT_EQ(decodeWithImageMagick(QDir(named).filePath(QStringLiteral("album.png"))).pixels.size(), QSize(16, 12));
    const QString slashed = environment.home().filePath(QStringLiteral("shots"));
    ASSERT_TRUE(QDir().mkpath(slashed));
    ASSERT_TRUE(KPExtras::saveImageToPath(image, slashed + u'/', QString(), 4));
    // The trailing slash must not count as an empty last component. That would give a file named
    // just .png, which the Hidden filter would bring to light.
    EXPECT_EQ(QDir(slashed).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("shots.png")});

    LogCapture log;
    // An empty folder path fails silently, while an unknown type is logged. The order matters: the
    // log has to be empty before the second call for its one line to stand alone.
    EXPECT_FALSE(KPExtras::saveImageToPath(image, QString(), QStringLiteral("photo"), 4));
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_FALSE(KPExtras::saveImageToPath(image, environment.home().path(), QStringLiteral("photo"), 6));
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("Unknown bitmap image file type was specified")});
    // The folder is not created on demand; saving into one that doesn't exist fails.
    EXPECT_FALSE(
        KPExtras::saveImageToPath(image, environment.home().filePath(QStringLiteral("missing")), QStringLiteral("p"), 4));
    EXPECT_FALSE(KPExtras::saveImageToPath(KPImage(), environment.home().path(), QStringLiteral("nothing"), 4));
}

// Draws a page of jagged pills and ovals and of the image operations' results
// to a PNG, for a person to look at: kpcommon_look page.png
#include "Common/gui/ImageExtras.h"
#include "Common/gui/JaggedPaths.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>

namespace {

constexpr int kWidth = 900, kHeight = 700;

QImage picture()
{
    QImage image(120, 80, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 80);
    sky.setColorAt(0, QColor(70, 130, 220));
    sky.setColorAt(1, QColor(250, 200, 120));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(240, 90, 40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(85, 25), 14, 14);
    painter.setBrush(QColor(40, 140, 70));
    painter.drawRect(0, 58, 120, 22);
    painter.setBrush(Qt::white);
    painter.drawRect(10, 40, 24, 18);
    return image;
}

// Shapes are in coordinates that grow upward: one flip of the page.
void drawShape(QPainter& page, const QPainterPath& path, QColor fill)
{
    page.save();
    page.translate(0, kHeight);
    page.scale(1, -1);
    page.setBrush(fill);
    page.setPen(QPen(fill.darker(170), 1));
    page.drawPath(path);
    page.restore();
}

void drawImage(QPainter& page, const std::optional<KPImage>& image, QPointF at, const char* label)
{
    page.setPen(Qt::black);
    page.drawText(at + QPointF(0, -6), QString::fromLatin1(label));
    const std::shared_ptr<KPBitmapImageRep> bitmap = image ? KPExtras::bitmapImageRep(*image) : nullptr;
    if (bitmap)
        page.drawImage(at, bitmap->bitmap());
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kpcommon_look page.png\n");
        return 2;
    }
    QImage page(kWidth, kHeight, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);

    // Pills and ovals: sizes along a row, spacings down the rows (y grows upward).
    const float spacings[] = {3, 5, 8};
    for (int row = 0; row < 3; ++row) {
        const double y = kHeight - 60 - row * 110;
        const QColor colour = QColor::fromHsvF(0.1 + row * 0.3, 0.55, 0.95);
        drawShape(painter, KPExtras::bezierPathWithJaggedPillInRect({20, y - 20, 140, 50}, spacings[row]), colour);
        drawShape(painter, KPExtras::bezierPathWithJaggedPillInRect({190, y - 45, 50, 90}, spacings[row]), colour);
        drawShape(painter, KPExtras::bezierPathWithJaggedOvalInRect({270, y - 40, 80, 80}, spacings[row]), colour);
        drawShape(painter, KPExtras::bezierPathWithJaggedOvalInRect({380, y - 25, 160, 60}, spacings[row]), colour);
        drawShape(painter, KPExtras::bezierPathWithJaggedOvalInRect({570, y - 12, 40, 30}, spacings[row]), colour);
        drawShape(painter, KPExtras::bezierPathWithJaggedPillInRect({640, y - 15, 240, 30}, spacings[row]), colour);
    }

    // The image operations.
    const KPImage source = *KPExtras::initWithCGImage(picture());
    const double top = 400;
    drawImage(painter, source, {20, top}, "source");
    drawImage(painter, KPExtras::imageFromRect(source, QRectF(60, 20, 60, 50)), {150, top},
              "cropped to (60, 20, 60, 50)");
    drawImage(painter, KPExtras::imageRotatedByDegrees(source, 30), {330, top}, "rotated 30");
    drawImage(painter, KPExtras::imageTintedWithColor(source, KPColor::colorWithCalibratedRed(0.6, 0.2, 0.9, 1)),
              {520, top}, "tinted purple");
    const KPCIImagePtr filtered = KPExtras::imageRotatedByDegrees(KPExtras::CIImage(source), 90);
    drawImage(painter, KPImage(KPExtras::NSImage(filtered)), {680, top}, "filter graph, 90");
    const std::optional<QImage> scaled = KPExtras::createScaledCGImageFromCGImage(picture(), 240, 80);
    painter.drawText(QPointF(20, top + 150), QStringLiteral("scaled to 240 × 80"));
    if (scaled)
        painter.drawImage(QPointF(20, top + 160), *scaled);
    painter.end();
    return page.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}

#include "views/BkgndColorView.h"

#include "Common/ColorExtensions.h"
#include "Common/PasteboardExtras.h"
#include "Common/ShapePaths.h"
#include "platform/Feedback.h"
#include "platform/TypeIdentifiers.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QtDebug>

namespace {

using namespace TypeIdentifiers;

constexpr float kCornerRadius = 9;
constexpr QPointF kValuesLineOrigin{10, 10};
constexpr QPointF kCaptionOrigin{10, 26};
// Text on lighter colours than this is black, on the others white.
constexpr double kLightnessForBlackText = 70;

QString translated(const char* text) { return QCoreApplication::translate("BkgndColorView", text); }

QFont labelFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(10);
    return font;
}

KPTextAttributes initialLabelAttributes()
{
    KPTextAttributes attributes;
    attributes.character.setForeground(QColor(Qt::white));
    attributes.character.setFont(labelFont());
    return attributes;
}

QString valuesLine(const ColorTuple& lab)
{
    return QString::asprintf("D50 L*a*b*: %.3f, %.3f, %.3f", lab.c1, lab.c2, lab.c3);
}

// A file that cannot be read, or whose bytes are not UTF-8, gives no text.
QString textOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return textOfCXFDocument(file.readAll()).value_or(QString());
}

bool isFileAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// The raw bytes, so that text which is not UTF-8 is refused rather than
// repaired: the drag's data, or the clipboard's when there is no drag.
QByteArray bytesForType(const QString& type, const QDropEvent* sender)
{
    const QMimeData* data = sender ? sender->mimeData() : QGuiApplication::clipboard()->mimeData();
    return data ? data->data(formatForType(type)) : QByteArray();
}

} // namespace

BkgndColorView::BkgndColorView(QWidget* parent)
    : KPFileDropView(parent),
      swatchLabel_(translated("Drop a ColorMunki color patch or project here")),
      labLabel_(QStringLiteral("D50 L*a*b*: --")),
      labelAttribs_(initialLabelAttributes())
{
    setDragDelegate(this);
    setAcceptableDragUTIs({kUTTypeFileURL, kPasteboardTypeFileURLPromise, kCxFPublicType, kCxFXRiteType});
    setMessage(translated("Drop a color patch or project here"));
    setDrawMessageShadow(false);
    setPrimaryColor(KPColor::colorWithCalibratedWhite(0.4, 1.0).toQColor());
}

BkgndColorView::~BkgndColorView() = default;

void BkgndColorView::setLabColor(ColorTuple lab)
{
    labColor_ = lab;
    color_ = KPExtras::colorWithCalibratedD50L(lab.c1, lab.c2, lab.c3, lab.alpha);
    labLabel_ = valuesLine(lab);
    labelAttribs_.character.setForeground(QColor(lab.c1 > kLightnessForBlackText ? Qt::black : Qt::white));
    update();
}

void BkgndColorView::setSwatchLabel(const QString& label)
{
    swatchLabel_ = label;
    update();
}

bool BkgndColorView::respondsTo(Method method) const
{
    return method == Method::dropViewTakeDataFromPasteboard || method == Method::dropViewTakeFiles;
}

// The order of the type tests matters: a drag from a file manager carries a
// URL beside anything else, and a URL wins over a promise or CxF data.
void BkgndColorView::dropViewTakeDataFromPasteboard(KPFileDropView*, const Pasteboard& pasteboard,
                                                    const QDropEvent* sender)
{
    const QStringList types = pasteboard.types();
    if (types.contains(NSURLPboardType)) {
        takeDroppedURL(pasteboard);
    } else if (types.contains(NSFilesPromisePboardType)) {
        takePromisedFile(pasteboard, sender);
    } else if (!types.contains(kCxFPublicType) && !types.contains(kCxFXRiteType)) {
        if (types.contains(NSFilenamesPboardType))
            qWarning("NSFilenamesPboardType not allowed in sandboxed apps");
    } else {
        takeCxFData(types, sender);
    }
}

// Reached only from the poll for a promised file; its time-out (no files) is ignored.
void BkgndColorView::dropViewTakeFiles(KPFileDropView*, const std::optional<QList<QUrl>>& files)
{
    if (!files || files->isEmpty())
        return;
    handOver(textOfFile(files->first().toLocalFile()));
}

void BkgndColorView::takeDroppedURL(const Pasteboard& pasteboard)
{
    const QList<QUrl> urls = pasteboard.readURLs({});
    takeDocumentAtPath(urls.isEmpty() ? QString() : urls.first().toLocalFile());
}

void BkgndColorView::takeDocumentAtPath(const QString& path)
{
    if (!isFileAt(path)) {
        Feedback::current().beep();
        return;
    }
    handOver(textOfFile(path));
}

void BkgndColorView::takePromisedFile(const Pasteboard& pasteboard, const QDropEvent* sender)
{
    if (const std::optional<QUrl> promised = KPExtras::readFileURLPromiseOfType(pasteboard, {}, sender))
        pollForPromisedFileAtPath(promised->toLocalFile());
}

void BkgndColorView::takeCxFData(const QStringList& types, const QDropEvent* sender)
{
    const QString& type = types.contains(kCxFPublicType) ? kCxFPublicType : kCxFXRiteType;
    handOver(textOfCXFDocument(bytesForType(type, sender)).value_or(QString()));
}

void BkgndColorView::handOver(const QString& text)
{
    if (delegate_)
        delegate_->parseXML(text, this);
}

void BkgndColorView::paintEvent(QPaintEvent* event)
{
    if (labColor_.alpha <= 0) {
        KPFileDropView::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawColor(painter);
}

void BkgndColorView::drawColor(QPainter& painter) const
{
    painter.save();
    // The shape is laid out with y growing upward.
    painter.translate(0, height());
    painter.scale(1, -1);
    painter.fillPath(KPExtras::bezierPathWithRoundedRectangle(QRectF(rect()), kCornerRadius), color_.toQBrush());
    painter.restore();
    drawTextLine(painter, labLabel_, kValuesLineOrigin);
    drawTextLine(painter, swatchLabel_, kCaptionOrigin);
}

// The point is the lower left of the line in upward-growing coordinates; the
// text itself is drawn unflipped, its baseline one descent above that point.
void BkgndColorView::drawTextLine(QPainter& painter, const QString& text, QPointF upwardPoint) const
{
    const QFont font = labelAttribs_.character.font();
    const QFontMetricsF metrics(font, this);
    painter.setFont(font);
    painter.setPen(labelAttribs_.character.foreground().color());
    painter.drawText(QPointF(upwardPoint.x(), height() - upwardPoint.y() - metrics.descent()), text);
}

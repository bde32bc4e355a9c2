#include "views/BkgndColorView.h"

#include "Common/gui/ColorExtensions.h"
#include "documents/IlluminantObserverText.h"
#include "Common/ObjectExtras.h"
#include "Common/gui/PasteboardExtras.h"
#include "Common/gui/ShapePaths.h"
#include "views/PatchPicker.h"
#include "platform/TypeIdentifiers.h"
#include "documents/DocumentOpener.h"

#include <QLocale>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QtDebug>


namespace {

using namespace TypeIdentifiers;

constexpr float kCornerRadius = 9;
constexpr QPointF kValuesLineOrigin{10, 10};
constexpr qreal kDragEdgeWidth = 4;
const QColor kDragHighlight = QColor::fromRgbF(1, 0, 0, 1);
const QColor kEdgeColor = QColor::fromRgbF(0, 0, 0, 0.35);
constexpr QPointF kCaptionOrigin{10, 26};
// Text on lighter colours than this is black, on the others white.
constexpr double kLightnessForBlackText = 70;

struct SwatchText {
    Q_DECLARE_TR_FUNCTIONS(BkgndColorView)
};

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

// The raw bytes, which the parser reads in the encoding they declare: the
// drag's data, or the clipboard's when there is no drag.
QByteArray bytesForType(const QString& type, const QDropEvent* sender)
{
    const QMimeData* data = sender ? sender->mimeData() : QGuiApplication::clipboard()->mimeData();
    return data ? data->data(formatForType(type)) : QByteArray();
}

// Text that may be a document, as an editor or a mail copies it: XML first,
// whose bytes keep the encoding they declare, then plain text. Empty for none.
QString documentTextType(const QStringList& types)
{
    for (const QString& type : {kUTTypeXML, kUTTypePlainText})
        if (types.contains(type))
            return type;
    return {};
}

// Whether the text begins as a document the controller reads: it is judged by
// its content, as a dropped file is.
bool holdsDocumentText(const QStringList& types, const QDropEvent* sender)
{
    const QString type = documentTextType(types);
    return !type.isEmpty() && beginsAsDocument(bytesForType(type, sender).toStdString());
}

QString patchLabel(const QString& name, qsizetype index)
{
    return name.isEmpty() ? SwatchText::tr("Patch %1").arg(index + 1) : name;
}

// To a screen reader the swatch is a button that opens a document, as Return
// or Space does; its description is what it shows.
class SwatchAccessible : public QAccessibleWidget {
public:
    explicit SwatchAccessible(BkgndColorView* swatch) : QAccessibleWidget(swatch, QAccessible::Button) {}
    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }
    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            emit static_cast<BkgndColorView*>(widget())->openRequested();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface* swatchAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("BkgndColorView"))
        return nullptr;
    return new SwatchAccessible(static_cast<BkgndColorView*>(object));
}

} // namespace

BkgndColorView::BkgndColorView(QWidget* parent)
    : KPFileDropView(parent), swatchLabel_(SwatchText::tr("Drop a ColorMunki color patch or project here")),
      labLabel_(QStringLiteral("D50 L*a*b*: --")), labelAttribs_(initialLabelAttributes())
{
    setDragDelegate(this);
    setAcceptableDragUTIs({kUTTypeFileURL, kPasteboardTypeFileURLPromise, kCxFPublicType, kCxFXRiteType});
    setMessage(SwatchText::tr("Drop a color patch or project here"));
    setDrawMessageShadow(false);
    setPrimaryColor(KPColor::colorWithCalibratedWhite(0.4, 1.0).toQColor());
    setFocusPolicy(Qt::StrongFocus);
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(swatchAccessible);
        return true;
    }();
    busyDelay_ = new QTimer(this);
    busyDelay_->setSingleShot(true);
    busyDelay_->setInterval(kBusyDelayMilliseconds);
    connect(busyDelay_, &QTimer::timeout, this, [this] {
        showsBusy_ = true;
        update();
    });
    setAccessibleDescription(swatchLabel_);
}

// A reading for a swatch that goes has no one to report to.
BkgndColorView::~BkgndColorView()
{
    if (delegate_)
        delegate_->cancelLoading(this);
}

void BkgndColorView::setLoading(bool loading)
{
    // An empty swatch that a document is on its way to asks for no drop.
    if (loading != loading_ && labColor_.alpha <= 0)
        update();
    loading_ = loading;
    if (loading) {
        busyDelay_->start();
        return;
    }
    busyDelay_->stop();
    if (showsBusy_) {
        showsBusy_ = false;
        update();
    }
}

void BkgndColorView::setLabColor(ColorTuple lab, IlluminantObserver white)
{
    labColor_ = lab;
    white_ = white;
    color_ = KPExtras::colorWithCalibratedLab(lab, white);
    const ColorTuple d50 = white == IlluminantObserver{} ? lab : KPExtras::labAdaptedToD50(lab, white);
    outsideGamut_ = lab.alpha > 0 && KPExtras::displayShowsCalibratedD50L(d50.c1, d50.c2, d50.c3) == false;
    labLabel_ = labValuesLine(lab, white, QLocale());
    labelAttribs_.character.setForeground(QColor(lab.c1 > kLightnessForBlackText ? Qt::black : Qt::white));
    updateToolTip();
    update();
}

void BkgndColorView::setSwatchLabel(const QString& label)
{
    swatchLabel_ = label;
    updateToolTip();
    update();
}

// The whole caption, for when the swatch is too narrow to show it, and what
// the gamut mark means; to a screen reader, the values too.
void BkgndColorView::updateToolTip()
{
    QString tip = swatchLabel_;
    if (outsideGamut_)
        tip += QLatin1Char('\n')
               + SwatchText::tr("This color lies outside what the display can show: the swatch shows "
                                "the nearest color it has, and colors near it may look the same.");
    setToolTip(tip);
    setAccessibleDescription(labColor_.alpha > 0 ? labLabel_ + QLatin1Char('\n') + tip : tip);
}

bool BkgndColorView::respondsTo(Method method) const
{
    return method == Method::dropViewCanTakeDataFromPasteboard || method == Method::dropViewTakeDataFromPasteboard ||
           method == Method::dropViewTakeFiles;
}

// The same order as the drop's: what the drop would take decides.
bool BkgndColorView::dropViewCanTakeDataFromPasteboard(KPFileDropView*, const Pasteboard& pasteboard,
                                                       const QDropEvent* sender)
{
    // A drag's reason is kept to show while it hovers.
    std::optional<QString> refusal = refusalOfData(pasteboard, sender);
    if (sender)
        dragRefusal_ = refusal.value_or(QString());
    return !refusal;
}

std::optional<QString> BkgndColorView::refusalOfData(const Pasteboard& pasteboard, const QDropEvent* sender) const
{
    const QStringList types = pasteboard.types();
    if (types.contains(NSURLPboardType)) {
        const QList<QUrl> urls = pasteboard.readURLs({});
        if (urls.isEmpty() || !urls.first().isLocalFile())
            return SwatchText::tr("Only a file on this computer can be dropped here.");
        const QString path = urls.first().toLocalFile();
        if (!delegate_)
            return SwatchText::tr("Nothing reads the document.");
        if (const std::optional<QString> refusal = delegate_->refusalOfDocumentAtPath(path))
            return SwatchText::tr("“%1” %2.").arg(QFileInfo(path).fileName(), *refusal);
        return std::nullopt;
    }
    if (types.contains(NSFilesPromisePboardType) || types.contains(kCxFPublicType) || types.contains(kCxFXRiteType) ||
        holdsDocumentText(types, sender))
        return std::nullopt;
    if (!documentTextType(types).isEmpty())
        return SwatchText::tr("The text is no CxF document and no CGATS text.");
    return SwatchText::tr("Only CxF documents and CGATS text can be dropped here.");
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
    } else if (types.contains(kCxFPublicType) || types.contains(kCxFXRiteType) || holdsDocumentText(types, sender)) {
        takeCxFData(types, sender);
    } else if (types.contains(NSFilenamesPboardType)) {
        qWarning("NSFilenamesPboardType not allowed in sandboxed apps");
    }
}

// Reached only from the poll for a promised file; its time-out (no files) is ignored.
void BkgndColorView::dropViewTakeFiles(KPFileDropView*, const std::optional<QList<QUrl>>& files)
{
    const std::optional<QUrl> file = files ? KPExtras::firstObject(*files) : std::nullopt;
    if (!file)
        return;
    if (delegate_)
        delegate_->parseDocumentAtPath(file->toLocalFile(), this);
}

void BkgndColorView::takeDroppedURL(const Pasteboard& pasteboard)
{
    const QList<QUrl> urls = pasteboard.readURLs({});
    takeDocumentAtPath(urls.isEmpty() ? QString() : urls.first().toLocalFile());
}

void BkgndColorView::takeDocumentAtPath(const QString& path)
{
    if (delegate_)
        delegate_->parseDocumentAtPath(path, this);
}

void BkgndColorView::takePromisedFile(const Pasteboard& pasteboard, const QDropEvent* sender)
{
    if (const std::optional<QUrl> promised = KPExtras::readFileURLPromiseOfType(pasteboard, {}, sender))
        pollForPromisedFileAtPath(promised->toLocalFile());
}

void BkgndColorView::takeCxFData(const QStringList& types, const QDropEvent* sender)
{
    const QString type = types.contains(kCxFPublicType)  ? kCxFPublicType
                         : types.contains(kCxFXRiteType) ? kCxFXRiteType
                                                         : documentTextType(types);
    if (delegate_)
        delegate_->parseXML(bytesForType(type, sender), this);
}

bool BkgndColorView::addPatchChoices(QMenu& menu)
{
    if (!delegate_)
        return false;
    const PatchChoice choice = delegate_->patchChoice(this);
    if (choice.names.size() < 2)
        return false;
    auto* group = new QActionGroup(&menu);
    addChoice(menu, *group, SwatchText::tr("Average of all patches"), std::nullopt, choice.chosen);
    menu.addSeparator();
    for (qsizetype i = 0; i < choice.names.size(); ++i)
        addChoice(menu, *group, patchLabel(choice.names[i], i), i, choice.chosen);
    return true;
}

bool BkgndColorView::addConditionChoices(QMenu& menu)
{
    if (!delegate_)
        return false;
    const PatchChoice choice = delegate_->patchChoice(this);
    if (choice.conditions.size() < 2)
        return false;
    menu.addSection(SwatchText::tr("Measurement Condition"));
    auto* group = new QActionGroup(&menu);
    for (qsizetype i = 0; i < choice.conditions.size(); ++i) {
        QAction* action = menu.addAction(QString(choice.conditions[i]).replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setCheckable(true);
        action->setChecked(choice.condition == i);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] {
            if (delegate_)
                delegate_->chooseCondition(this, i);
        });
    }
    return true;
}

bool BkgndColorView::addContextChoices(QMenu& menu, const QPoint& where)
{
    bool added = false;
    if (delegate_ && delegate_->patchChoice(this).names.size() > kPatchesInMenu) {
        menu.addAction(SwatchText::tr("Choose a &Patch\u2026"), this, [this, where] { openPatchPicker(where); });
        added = true;
    } else {
        added = addPatchChoices(menu);
    }
    return addConditionChoices(menu) || added;
}

PatchPicker* BkgndColorView::openPatchPicker(const QPoint& where)
{
    if (!delegate_)
        return nullptr;
    const PatchChoice choice = delegate_->patchChoice(this);
    if (choice.names.size() < 2)
        return nullptr;
    QList<PatchRow> rows;
    rows.reserve(choice.names.size());
    for (qsizetype i = 0; i < choice.names.size(); ++i)
        rows.append({patchLabel(choice.names[i], i), choice.labs.value(i, ColorTuple{0, 0, 0, 1})});
    auto* picker = new PatchPicker(std::move(rows), white_, choice.chosen, [this](std::optional<qsizetype> patch) {
        if (delegate_)
            delegate_->choosePatch(this, patch);
    }, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->move(where);
    picker->show();
    picker->setFocus();
    return picker;
}

QAction* BkgndColorView::addChoice(QMenu& menu, QActionGroup& group, const QString& label,
                                   std::optional<qsizetype> patch, std::optional<qsizetype> chosen)
{
    // A name's "&" is shown, not taken for a shortcut's mark.
    QAction* action = menu.addAction(QString(label).replace(QLatin1Char('&'), QLatin1String("&&")));
    action->setCheckable(true);
    action->setChecked(patch == chosen);
    group.addAction(action);
    connect(action, &QAction::triggered, this, [this, patch] {
        if (delegate_)
            delegate_->choosePatch(this, patch);
    });
    return action;
}

// Without patches to choose between the event goes on to the window.
void BkgndColorView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!showPatchMenu(event->globalPos()))
        event->ignore();
}

bool BkgndColorView::showPatchMenu(const QPoint& where)
{
    // Many patches and nothing else to choose: straight to the picker.
    if (delegate_) {
        const PatchChoice choice = delegate_->patchChoice(this);
        if (choice.names.size() > kPatchesInMenu && choice.conditions.size() < 2)
            return openPatchPicker(where) != nullptr;
    }
    QMenu menu(this);
    if (!addContextChoices(menu, where))
        return false;
    menu.exec(where);
    return true;
}

// A drag the swatch refuses says why while it hovers. The swatch stays the
// drag's target with no action to offer, so that the drop is refused and Qt
// still tells it when the drag leaves: only a target hears that.
void BkgndColorView::dragEnterEvent(QDragEnterEvent* event)
{
    dragRefusal_.clear();
    KPFileDropView::dragEnterEvent(event);
    if (event->isAccepted()) {
        dragRefusal_.clear();
        return;
    }
    if (dragRefusal_.isEmpty()) { // refused before the data was looked at
        const bool tooMany = quint64(Pasteboard(event->mimeData()).items().size()) > acceptableDragCount();
        dragRefusal_ = tooMany ? SwatchText::tr("Drop one document at a time.")
                               : SwatchText::tr("The swatch takes no document now.");
    }
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    update();
}

void BkgndColorView::dragMoveEvent(QDragMoveEvent* event)
{
    if (dragRefusal_.isEmpty())
        return KPFileDropView::dragMoveEvent(event);
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}

void BkgndColorView::dragLeaveEvent(QDragLeaveEvent* event)
{
    dragRefusal_.clear();
    KPFileDropView::dragLeaveEvent(event);
    update();
}

void BkgndColorView::dropEvent(QDropEvent* event)
{
    if (dragRefusal_.isEmpty())
        return KPFileDropView::dropEvent(event);
    dragRefusal_.clear();
    event->ignore();
    update();
}

void BkgndColorView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        emit openRequested();
        return;
    }
    if (key == Qt::Key_Escape && delegate_) {
        delegate_->cancelLoading(this);
        return;
    }
    if (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        showPatchMenu(mapToGlobal(rect().center()));
        return;
    }
    KPFileDropView::keyPressEvent(event);
}

void BkgndColorView::paintEvent(QPaintEvent* event)
{
    if (labColor_.alpha <= 0) {
        if (!loading_ && dragRefusal_.isEmpty()) // the drop view's invitation would contradict the refusal
            KPFileDropView::paintEvent(event);
    } else {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        drawColor(painter);
    }
    if (hasFocus() || showsBusy_ || !dragRefusal_.isEmpty()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (showsBusy_ || !dragRefusal_.isEmpty())
            drawVeil(painter,
                     dragRefusal_.isEmpty() ? SwatchText::tr("Reading the document…\nEsc cancels") : dragRefusal_);
        if (hasFocus())
            drawFocus(painter);
    }
}

// A small "!" in a ring at the top right corner, in the caption's colour.
void BkgndColorView::drawGamutMark(QPainter& painter) const
{
    constexpr qreal kDiameter = 16, kInset = 10;
    const QRectF ring(width() - kInset - kDiameter, kInset, kDiameter, kDiameter);
    const QColor ink = labelAttribs_.character.foreground().color();
    painter.save();
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    QFont font = labelAttribs_.character.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(ring, Qt::AlignCenter, QStringLiteral("!"));
    painter.restore();
}

// A veil over whatever the swatch shows, and the text that says why: a
// reading under way, or a drag refused.
void BkgndColorView::drawVeil(QPainter& painter, const QString& text) const
{
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.45));
    painter.setPen(Qt::white);
    painter.setFont(labelAttribs_.character.font());
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, text);
}

// Inside the drag's highlight, in the desktop's own focus colour.
void BkgndColorView::drawFocus(QPainter& painter) const
{
    constexpr qreal kInset = kDragEdgeWidth + 1.5;
    const QRectF ring = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, kCornerRadius - kInset / 2, kCornerRadius - kInset / 2);
}

void BkgndColorView::drawColor(QPainter& painter) const
{
    painter.save();
    // The shape is laid out with y growing upward.
    painter.translate(0, height());
    painter.scale(1, -1);
    const QPainterPath shape = KPExtras::bezierPathWithRoundedRectangle(QRectF(rect()), kCornerRadius);
    painter.fillPath(shape, color_.toQBrush());
    // An edge that a near-white colour keeps on a white window; a drag that
    // would be taken shows the same red as the empty swatch's arrow.
    const qreal edge = dragInProgress() ? kDragEdgeWidth : 1;
    const QRectF inside = QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
    painter.strokePath(KPExtras::bezierPathWithRoundedRectangle(inside, kCornerRadius - edge / 2),
                       QPen(dragInProgress() ? kDragHighlight : kEdgeColor, edge));
    painter.restore();
    drawTextLine(painter, labLabel_, kValuesLineOrigin);
    if (outsideGamut_)
        drawGamutMark(painter);
    const QFontMetricsF metrics(labelAttribs_.character.font(), this);
    const QStringList lines = captionLines(swatchLabel_, metrics, width() - 2 * kCaptionOrigin.x());
    for (qsizetype i = 0; i < lines.size(); ++i)
        drawTextLine(painter, lines[i],
                     kCaptionOrigin + QPointF(0, metrics.lineSpacing() * double(lines.size() - 1 - i)));
}

// A caption wider than the swatch takes more lines, above the usual one, so
// that what ends it (how many patches, which one, which condition) stays in
// sight; what still does not fit gives way in the middle of the last line.
QStringList BkgndColorView::captionLines(const QString& caption, const QFontMetricsF& metrics, qreal room)
{
    const QStringList words = caption.split(QLatin1Char(' '));
    QStringList lines;
    qsizetype taken = 0;
    while (lines.size() + 1 < kCaptionLines && taken < words.size()) {
        QString line;
        while (taken < words.size()) {
            const QString longer = line.isEmpty() ? words[taken] : line + QLatin1Char(' ') + words[taken];
            if (metrics.horizontalAdvance(longer) > room)
                break;
            line = longer;
            ++taken;
        }
        if (line.isEmpty()) // a word wider than the swatch
            break;
        lines << line;
    }
    if (taken < words.size())
        lines << metrics.elidedText(words.mid(taken).join(QLatin1Char(' ')), Qt::ElideMiddle, room);
    return lines;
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

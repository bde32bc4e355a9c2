// The colour swatch: a drop view that takes one CxF document at a time, hands
// its text to the controller, and once told a CIELAB colour (D50) paints
// itself in it with the values and a caption. Until then it looks and behaves
// like the plain drop view. Its context menu chooses between the average and
// each patch of a document of several.
#pragma once

#include "Common/gui/KPColor.h"
#include "Common/gui/TextAttributes.h"
#include "color/ColorBasics.h"
#include "views/SwatchDelegate.h"
#include "views/KPFileDropView.h"

#include <QPointF>
#include <QString>
#include <QStringList>

class QAction;
class QActionGroup;
class QContextMenuEvent;
class QFontMetricsF;
class QKeyEvent;
class QMenu;
class QPainter;
class QPaintEvent;
class QTimer;
class PatchPicker;

class BkgndColorView : public KPFileDropView, public KPFileDropDelegate, public LabColorReceiver {
    Q_OBJECT

public:
    explicit BkgndColorView(QWidget* parent = nullptr);
    ~BkgndColorView() override;

    ColorTuple labColor() const { return labColor_; }
    using LabColorReceiver::setLabColor;
    void setLabColor(ColorTuple lab, IlluminantObserver white) override;
    QString swatchLabel() const { return swatchLabel_; }
    void setSwatchLabel(const QString& label) override;
    // The busy sign shows only after kBusyDelayMilliseconds, so that a quick
    // reading does not flicker; Esc cancels the reading.
    void setLoading(bool loading) override;
    static constexpr int kBusyDelayMilliseconds = 200;
    bool showsBusy() const { return showsBusy_; }
    // The display has no colour for labColor: the swatch shows the nearest,
    // marks itself and says so in its tooltip.
    bool outsideDisplayGamut() const { return outsideGamut_; }
    // The display colour made from labColor.
    const KPColor& color() const { return color_; }
    // The values line under the caption.
    QString labLabel() const { return labLabel_; }
    const KPTextAttributes& labelAttribs() const { return labelAttribs_; }

    CXFParser* delegate() const { return delegate_; }
    // Not owned.
    void setDelegate(CXFParser* delegate) { delegate_ = delegate; }

    // What a drop of the file's URL does: the path goes to the delegate, which
    // tells the user when there is no document there.
    void takeDocumentAtPath(const QString& path);

    bool respondsTo(Method method) const override;
    // A file URL is taken when the delegate finds a document behind it; a
    // promise and CxF data are always taken; text (XML or plain, as an editor
    // copies it) when it begins as a CxF document or CGATS text.
    bool dropViewCanTakeDataFromPasteboard(KPFileDropView* view, const Pasteboard& pasteboard,
                                           const QDropEvent* sender) override;
    void dropViewTakeDataFromPasteboard(KPFileDropView* view, const Pasteboard& pasteboard,
                                        const QDropEvent* sender) override;
    void dropViewTakeFiles(KPFileDropView* view, const std::optional<QList<QUrl>>& files) override;
    // Why the data would not be taken, in a sentence; none when it would.
    std::optional<QString> refusalOfData(const Pasteboard& pasteboard, const QDropEvent* sender) const;
    // Why the drag hovering over the swatch is refused, shown on it; empty
    // while none is.
    const QString& dragRefusal() const { return dragRefusal_; }

    // More patches than this are chosen in the patch picker, not in a menu.
    static constexpr qsizetype kPatchesInMenu = 20;
    // Adds "Average of all patches" and an entry for each patch, the delegate's
    // choice checked; false, the menu untouched, for fewer than two patches.
    bool addPatchChoices(QMenu& menu);
    // Adds a "Measurement Condition" section with an entry for each of the
    // document's conditions, the shown one checked; false, the menu untouched,
    // for fewer than two.
    bool addConditionChoices(QMenu& menu);
    // The context menu: the patches (or, for many, an entry that opens the
    // picker at the global point) and the conditions; false when there is
    // nothing to choose.
    bool addContextChoices(QMenu& menu, const QPoint& where);
    // Opens the picker of the delegate's patches at the global point; null,
    // nothing shown, for fewer than two patches. It deletes itself on closing.
    PatchPicker* openPatchPicker(const QPoint& where);

    // The caption as drawn, top line first, in lines of at most room wide: one
    // line when it fits, otherwise up to kCaptionLines, the last giving way in
    // its middle.
    static constexpr qsizetype kCaptionLines = 3;
    static QStringList captionLines(const QString& caption, const QFontMetricsF& metrics, qreal room);

signals:
    // Return, Enter or Space on the focused swatch: the user asks to open a document.
    void openRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Shift+F10 opens the patch menu, as the Menu key does.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void takeDroppedURL(const Pasteboard& pasteboard);
    void takePromisedFile(const Pasteboard& pasteboard, const QDropEvent* sender);
    void takeCxFData(const QStringList& types, const QDropEvent* sender);
    QAction* addChoice(QMenu& menu, QActionGroup& group, const QString& label, std::optional<qsizetype> patch,
                       std::optional<qsizetype> chosen);
    // Shows the patch menu at the global point; false when there is nothing to choose.
    bool showPatchMenu(const QPoint& where);
    void drawColor(QPainter& painter) const;
    void drawFocus(QPainter& painter) const;
    void drawVeil(QPainter& painter, const QString& text) const;
    void drawGamutMark(QPainter& painter) const;
    void updateToolTip();
    void drawTextLine(QPainter& painter, const QString& text, QPointF upwardPoint) const;

    ColorTuple labColor_ = {0, 0, 0, 0};
    IlluminantObserver white_; // what the colours shown are judged under
    QString swatchLabel_;
    KPColor color_ = KPColor::colorWithCalibratedWhite(1.0 / 3.0, 1.0); // the desktop's dark grey
    QString labLabel_;
    KPTextAttributes labelAttribs_;
    CXFParser* delegate_ = nullptr;
    QTimer* busyDelay_;
    bool loading_ = false;
    bool showsBusy_ = false;
    bool outsideGamut_ = false;
    QString dragRefusal_;
};

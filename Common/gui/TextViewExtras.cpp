#include "Common/gui/TextViewExtras.h"

#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The colour comes from the palette the view would have by default, so that
// switching on again after switching off restores it.
QPalette switchedPalette(const QWidget& view, bool enabled)
{
    const QPalette standard = QApplication::palette(&view);
    const QColor text = standard.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    QPalette palette = view.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, text);
    return palette;
}

template <typename View>
void switchTextView(View& view, bool enabled)
{
    view.setReadOnly(!enabled);
    view.setTextInteractionFlags(enabled ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
    view.setPalette(switchedPalette(view, enabled));
}

} // namespace

namespace KPExtras {

void enableTextView(QTextEdit& receiver, bool enabled) { switchTextView(receiver, enabled); }

void enableTextView(QPlainTextEdit& receiver, bool enabled) { switchTextView(receiver, enabled); }

} // namespace KPExtras

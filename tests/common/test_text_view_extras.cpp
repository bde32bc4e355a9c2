#include "Common/gui/TextViewExtras.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace KPExtras;

namespace {

template <typename View>
void expectSwitchedBothWays()
{
    View view;
    view.setPlainText(QStringLiteral("text"));
    const QPalette standard = QApplication::palette(&view);
    const QColor enabledText = standard.color(QPalette::Active, QPalette::Text);
    const QColor disabledText = standard.color(QPalette::Disabled, QPalette::Text);
    ASSERT_NE(enabledText, disabledText);
    for (const bool enabled : {false, true, false, true}) {
        SCOPED_TRACE(enabled);
        enableTextView(view, enabled);
        EXPECT_EQ(view.isReadOnly(), !enabled);
        EXPECT_EQ(view.textInteractionFlags(), enabled ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            EXPECT_EQ(view.palette().color(group, QPalette::Text), enabled ? enabledText : disabledText);
    }
    EXPECT_EQ(view.toPlainText(), QStringLiteral("text"));
}

TEST(TextViewExtras, SwitchesATextEdit) { expectSwitchedBothWays<QTextEdit>(); }

TEST(TextViewExtras, SwitchesAPlainTextEdit) { expectSwitchedBothWays<QPlainTextEdit>(); }

} // namespace

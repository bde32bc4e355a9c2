// What a user sees of a swatch's context menu, for the swatch's and the window's tests.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QWidgetAction>

namespace menutest {

// The texts of the shown entries in order, separators and the search field left out.
inline QStringList visibleEntries(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (action->isVisible() && !action->isSeparator() && !qobject_cast<const QWidgetAction*>(action))
            texts << action->text();
    return texts;
}

inline QStringList checkedEntries(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (action->isChecked())
            texts << action->text();
    return texts;
}

// Null when no entry has the text.
inline QAction* entry(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The search field at the top of the menu, null when there is none.
inline QLineEdit* searchField(const QMenu& menu)
{
    const auto* action = qobject_cast<const QWidgetAction*>(menu.actions().value(0));
    return action ? qobject_cast<QLineEdit*>(action->defaultWidget()) : nullptr;
}

} // namespace menutest

// What a user sees of a swatch's context menu and patch picker, for the
// swatch's and the window's tests.
#pragma once

#include "views/PatchPicker.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QStringList>

namespace menutest {

// The texts of the shown entries in order, separators left out.
inline QStringList visibleEntries(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (action->isVisible() && !action->isSeparator())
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

// The labels of the rows a patch picker shows, the average's first.
inline QStringList shownRows(const PatchPicker& picker)
{
    QStringList rows;
    const QAbstractItemModel* model = picker.list()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QVariant label = model->data(index, Qt::ToolTipRole);
        rows << (label.isValid() ? label.toString() : model->data(index).toString());
    }
    return rows;
}

} // namespace menutest

#include "Common/ApplicationExtras.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace KPExtras {

QMenuBar* mainMenu()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            // menuWidget(), unlike menuBar(), does not make a menu bar that is not there.
            if (auto* bar = qobject_cast<QMenuBar*>(window->menuWidget()))
                return bar;
    return nullptr;
}

QMenu* applicationMenu()
{
    QMenuBar* bar = mainMenu();
    if (!bar || bar->actions().isEmpty())
        return nullptr;
    // An action without a submenu gives null here, so callers have to test for null even when
    // there is a menu bar.
    return bar->actions().first()->menu();
}

} // namespace KPExtras

#include "Common/ApplicationExtras.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

TEST(ApplicationMenu, IsTheFirstMenuOfTheMainWindowsMenuBar)
{
    EXPECT_EQ(KPExtras::applicationMenu(), nullptr); // no main window yet

    QMainWindow window;
    EXPECT_EQ(KPExtras::mainMenu(), nullptr);
    EXPECT_EQ(window.menuWidget(), nullptr) << "asking made no menu bar";

    QMenuBar* bar = window.menuBar();
    EXPECT_EQ(KPExtras::mainMenu(), bar);
    EXPECT_EQ(KPExtras::applicationMenu(), nullptr); // no first item

    bar->addAction(QStringLiteral("Plain item")); // a first item without a submenu
    EXPECT_EQ(KPExtras::applicationMenu(), nullptr);

    QMainWindow other;
    QMenu* appMenu = other.menuBar()->addMenu(QStringLiteral("Labmatch"));
    other.menuBar()->addMenu(QStringLiteral("Window"));
    window.menuBar()->clear();
    window.setMenuBar(nullptr);
    EXPECT_EQ(KPExtras::applicationMenu(), appMenu);
}

} // namespace

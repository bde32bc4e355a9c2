// A second yardstick of start-up: a Qt main window with a menu bar and one line
// of text, which is what any such window pays for before its own work (the
// font database, the menu bar's icons and their image plugins).
#include "app/StartupProbe.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Labmatch"))->addAction(QStringLiteral("Quit"));
    window.setCentralWidget(new QLineEdit(QStringLiteral("3.5618")));
    window.resize(600, 340);
    StartupProbe::watch(window);
    window.show();
    return QApplication::exec();
}

// labmatch-window: the main window, opening the documents it is given. Started
// by labmatch, which keeps the command line to itself.
#include "app/AppDelegate.h"
#include "app/ApplicationDescription.h"
#include "app/MainWindow.h"
#include "app/StartupProbe.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    describeApplication();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Labmatch"));
    QGuiApplication::setDesktopFileName(QStringLiteral("labmatch"));
    AppDelegate controller;
    QGuiApplication::setQuitOnLastWindowClosed(controller.applicationShouldTerminateAfterLastWindowClosed());
    MainWindow window(controller);
    controller.applicationWillFinishLaunching();
    StartupProbe::watch(window);
    window.show();
    controller.applicationDidFinishLaunching();
    window.openDocuments(QCoreApplication::arguments().mid(1));
    return QApplication::exec();
}

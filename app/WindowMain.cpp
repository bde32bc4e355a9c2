// The window, as labmatch loads it for anything that is not a command: the
// main window, opening the documents it is given.
#include "window/AppDelegate.h"
#include "app/ApplicationDescription.h"
#include "app/ApplicationIcon.h"
#include "window/MainWindow.h"
#include "platform/PlatformStartup.h"
#include "app/StartupProbe.h"
#include "app/WindowModule.h"

#include <QApplication>
#include <QCoreApplication>

extern "C" __attribute__((visibility("default"))) int labmatch_run_window(int* argc, char** argv)
{
    holdPlatformMessages(QStringLiteral("no display to show the window on"));
    QApplication application(*argc, argv);
    releasePlatformMessages();
    describeApplication();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Labmatch"));
    QGuiApplication::setDesktopFileName(QStringLiteral(LABMATCH_APP_ID));
    QGuiApplication::setWindowIcon(applicationIcon());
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

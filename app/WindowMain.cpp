// The window, as labmatch loads it for anything that is not a command: the
// main window, opening the documents it is given (argv holds only those).
#include "window/AppDelegate.h"
#include "app/ApplicationDescription.h"
#include "app/ApplicationIcon.h"
#include "window/MainWindow.h"
#include "platform/PlatformStartup.h"
#include "app/StartupProbe.h"
#include "app/WindowModule.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

extern "C" __attribute__((visibility("default"))) int labmatch_run_window(int* argc, char** argv)
{
    // Qt sees none of the documents, so that none is taken for one of its options.
    int qtArgc = 1;
    holdPlatformMessages(QStringLiteral("no display to show the window on"));
    QApplication application(qtArgc, argv);
    releasePlatformMessages();
    describeApplication();
    // The window's words in the first of the user's languages it is translated into.
    const Translations translations(QLocale::system());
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
    QStringList documents;
    for (int i = 1; i < *argc; ++i)
        documents << QString::fromLocal8Bit(argv[i]);
    window.openDocuments(documents);
    return QApplication::exec();
}

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/StartupProbe.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

// The commands of the command line; anything else names documents for the window.
bool asksForCommandLine(int argc, char** argv)
{
    if (argc < 2)
        return false;
    for (const char* command : {"compare", "list", "defaults", "--help", "-h", "--version"})
        if (std::strcmp(argv[1], command) == 0)
            return true;
    return false;
}

// Before the controller exists, so that it reads its registered defaults.
void describeApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("labmatch"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LABMATCH_VERSION));
    AppDelegate::initialize();
}

int runCommandLineTool(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    describeApplication();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCommandLine(QCoreApplication::arguments().mid(1), out, err, UserDefaults::standardUserDefaults());
}

int runWindow(int argc, char** argv)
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

} // namespace

int main(int argc, char** argv)
{
    return asksForCommandLine(argc, argv) ? runCommandLineTool(argc, argv) : runWindow(argc, argv);
}

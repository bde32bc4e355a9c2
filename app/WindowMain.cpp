// The window, as labmatch loads it for anything that is not a command: the
// main window, opening the documents it is given.
#include "app/AppDelegate.h"
#include "app/ApplicationDescription.h"
#include "app/MainWindow.h"
#include "app/StartupProbe.h"
#include "app/WindowModule.h"

#include <QApplication>
#include <QDebug>

#include <QStringList>

#include <cstdio>

#include <unistd.h>

namespace {

// Qt aborts when no platform can be reached (no display, or one that does not
// answer). Until the application stands, the platform's messages are kept back
// and its fatal one becomes one line and exit status 2.
QtMessageHandler gPreviousHandler = nullptr;
QStringList gPlatformMessages;

void untilTheDisplayIsReached(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QString why = gPlatformMessages.isEmpty() ? message.section(QLatin1Char('\n'), 0, 0).trimmed()
                                                        : gPlatformMessages.first().trimmed();
        std::fprintf(stderr, "labmatch: no display to show the window on (%s)\n", why.toLocal8Bit().constData());
        ::_exit(2);
    }
    if (context.category && QByteArray(context.category).startsWith("qt.qpa"))
        gPlatformMessages << message;
    else
        gPreviousHandler(type, context, message);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int labmatch_run_window(int* argc, char** argv)
{
    gPreviousHandler = qInstallMessageHandler(untilTheDisplayIsReached);
    QApplication application(*argc, argv);
    qInstallMessageHandler(gPreviousHandler);
    for (const QString& message : std::as_const(gPlatformMessages))
        qWarning().noquote() << message;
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

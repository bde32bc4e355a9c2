#include "platform/PlatformStartup.h"

#include <QByteArray>
#include <QDebug>
#include <QStringList>

#include <cstdio>

#include <unistd.h>

namespace {

QtMessageHandler gPreviousHandler = nullptr;
QStringList gPlatformMessages;
QString gFailure;

// Without XDG_RUNTIME_DIR (cron, ssh, a container) Qt falls back to a folder
// of its own in /tmp, made private and checked to be the user's, which is all
// the probe for a platform asks it for; that it fell back tells the user
// nothing to act on. A folder of the program's own in its place would outlive
// a killed run and be handed to whatever the program starts.
bool isRuntimeFolderFallback(const QString& message)
{
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void untilThePlatformIsReached(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isRuntimeFolderFallback(message))
        return;
    if (type == QtFatalMsg) {
        const QString why = gPlatformMessages.isEmpty() ? message.section(QLatin1Char('\n'), 0, 0).trimmed()
                                                        : gPlatformMessages.first().trimmed();
        std::fprintf(stderr, "labmatch: %s (%s)\n", gFailure.toLocal8Bit().constData(), why.toLocal8Bit().constData());
        ::_exit(2);
    }
    if (context.category && QByteArray(context.category).startsWith("qt.qpa"))
        gPlatformMessages << message;
    else
        gPreviousHandler(type, context, message);
}

} // namespace

void holdPlatformMessages(const QString& failure)
{
    gFailure = failure;
    gPreviousHandler = qInstallMessageHandler(untilThePlatformIsReached);
}

void releasePlatformMessages()
{
    qInstallMessageHandler(gPreviousHandler);
    for (const QString& message : std::as_const(gPlatformMessages))
        qWarning().noquote() << message;
    gPlatformMessages.clear();
}

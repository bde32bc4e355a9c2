#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("labmatch"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LABMATCH_VERSION));
    AppDelegate::initialize();

    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCommandLine(QCoreApplication::arguments().mid(1), out, err, UserDefaults::standardUserDefaults());
}

#include "app/ApplicationDescription.h"

#include "comparison/PreferenceDefaults.h"

#include <QCoreApplication>

void describeApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("labmatch"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LABMATCH_VERSION));
    registerPreferenceDefaults();
}

#include "platform/XdgBaseDirectories.h"

#include <QDir>
#include <QtGlobal>

namespace {

QString baseFolder(const char* variable, const char* defaultBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + u'/' + QLatin1String(defaultBelowHome);
}

} // namespace

namespace XdgBaseDirectories {

QString dataHome()
{
    return baseFolder("XDG_DATA_HOME", ".local/share");
}

QString configHome()
{
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

QString cacheHome()
{
    return baseFolder("XDG_CACHE_HOME", ".cache");
}

} // namespace XdgBaseDirectories

#include "platform/FileKind.h"

#include <QCoreApplication>

#include <sys/stat.h>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("FileKind", text); }

} // namespace

QString fileKindName(mode_t mode)
{
    if (S_ISDIR(mode))
        return tr("a folder");
    if (S_ISFIFO(mode))
        return tr("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return tr("a device");
    if (S_ISSOCK(mode))
        return tr("a socket");
    return tr("not a regular file");
}

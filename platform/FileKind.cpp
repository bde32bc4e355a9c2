#include "platform/FileKind.h"

#include <QCoreApplication>

#include <sys/stat.h>

namespace {

struct FileKindText {
    Q_DECLARE_TR_FUNCTIONS(FileKind)
};

} // namespace

QString fileKindName(mode_t mode)
{
    if (S_ISDIR(mode))
        return FileKindText::tr("a folder");
    if (S_ISFIFO(mode))
        return FileKindText::tr("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKindText::tr("a device");
    if (S_ISSOCK(mode))
        return FileKindText::tr("a socket");
    return FileKindText::tr("not a regular file");
}

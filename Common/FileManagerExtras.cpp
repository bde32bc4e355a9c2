#include "Common/FileManagerExtras.h"

#include "Common/PathStrings.h"
#include "platform/XdgBaseDirectories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool existsOrIsLink(const QFileInfo& info)
{
    return info.exists() || info.isSymLink();
}

// Making a folder with permissions loses the bits of the umask; they are set
// again after, as asked.
bool makeFolder(const QString& path, std::optional<QFileDevice::Permissions> permissions)
{
    if (!permissions)
        return QDir().mkdir(path);
    return QDir().mkdir(path, *permissions) && QFile::setPermissions(path, *permissions);
}

std::function<QString(const QString&)>& mountPointLookup()
{
    static std::function<QString(const QString&)> lookup;
    return lookup;
}

QString volumeTop(const QString& path)
{
    if (mountPointLookup())
        return mountPointLookup()(path);
    return QStorageInfo(path).rootPath();
}

// Strictly below the folder, both taken without following the item's own link.
bool isBelow(const QString& path, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalFolder.isEmpty() && path.startsWith(canonicalFolder + u'/');
}

// A volume's shared $topdir/.Trash serves only as a real folder with the
// sticky bit; anyone could have made a link or an open folder there.
bool isSharedTrashFolder(const QString& folder)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && (status.st_mode & S_ISVTX);
}

} // namespace

namespace KPExtras {

bool directoryExistsAtPath(const QString& path)
{
    return isDirectory(path);
}

bool regularFileExistsAtPath(const QString& path)
{
    return isFile(path);
}

bool assertDirectoryAtPath(const QString& path, std::optional<QFileDevice::Permissions> attributes)
{
    const QString full = stringByStandardizingPath(path);
    const QStringList components = full.split(u'/', Qt::SkipEmptyParts);
    if (components.isEmpty() || QFileInfo(full).isDir())
        return true;
    QString partial = full.startsWith(u'/') ? QString() : QStringLiteral(".");
    for (const QString& component : components) {
        partial += u'/' + component;
        const QFileInfo info(partial);
        if (!existsOrIsLink(info)) {
            if (!makeFolder(partial, attributes)) {
                qWarning().noquote() << QStringLiteral(
                                            "Unable to assert path \"%1\" because directory at path: \"%2\" cannot be created")
                                            .arg(path, partial);
                return false;
            }
        } else if (!info.isDir()) {
            qWarning().noquote()
                << QStringLiteral("Unable to assert path \"%1\" because \"%2\" is not a directory").arg(path, partial);
            return false;
        }
    }
    return true;
}

QStringList foldersDirectlyUnderPath(const QString& path)
{
    const QString folder = stringByStandardizingPath(path);
    if (!isDirectory(folder))
        return {};
    QStringList folders;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        const QString full = folder == u"/" ? u'/' + name : folder + u'/' + name;
        if (QFileInfo(full).isDir())
            folders << full;
    }
    return folders;
}

bool isAlias(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isSymLink();
}

std::optional<QString> resolveFinderAlias(const QString& path, bool)
{
    const QFileInfo info(stringByStandardizingPath(path));
    if (path.isEmpty() || !existsOrIsLink(info))
        return std::nullopt;
    if (!info.isSymLink())
        return info.absoluteFilePath();
    // The resolver answers the link itself when the chain loops or dangles.
    const QString target = stringByResolvingAliasesInPath(info.absoluteFilePath());
    if (target == info.absoluteFilePath())
        return std::nullopt;
    return target;
}

std::optional<QString> resolveAlias(const QString& path)
{
    return resolveFinderAlias(path, false);
}

std::optional<AliasRecord> makeAlias(const QString& path)
{
    const QFileInfo info(stringByStandardizingPath(path));
    if (path.isEmpty() || !existsOrIsLink(info))
        return std::nullopt;
    return AliasRecord{info.absoluteFilePath()};
}

bool createFinderAliasFromPath(const QString& target, const QString& destinationFolder)
{
    const QFileInfo targetInfo(stringByStandardizingPath(target));
    const QString folder = stringByStandardizingPath(destinationFolder);
    if (target.isEmpty() || !existsOrIsLink(targetInfo) || !isDirectory(folder))
        return false;
    // A link made by the file system itself: no text of the names is ever
    // interpreted, whatever characters they hold.
    const QString link = QDir(folder).filePath(targetInfo.fileName());
    return ::symlink(QFile::encodeName(targetInfo.absoluteFilePath()).constData(), QFile::encodeName(link).constData())
           == 0;
}

bool isInTrash(const QString& path)
{
    const QFileInfo info(stringByStandardizingPath(path));
    if (path.isEmpty() || !existsOrIsLink(info))
        return false;
    // The item's folder canonical, the item itself not followed: a link lying
    // in the Trash is in it wherever it points.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString item = folder == u"/" ? u'/' + info.fileName() : folder + u'/' + info.fileName();
    const QString homeTrash = XdgBaseDirectories::dataHome() + QStringLiteral("/Trash");
    const QString top = volumeTop(item);
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral("/.Trash");
    return isBelow(item, homeTrash) || (isSharedTrashFolder(shared) && isBelow(item, shared + u'/' + uid))
           || isBelow(item, top + QStringLiteral("/.Trash-") + uid);
}

void setMountPointLookup(std::function<QString(const QString&)> lookup)
{
    mountPointLookup() = std::move(lookup);
}

} // namespace KPExtras

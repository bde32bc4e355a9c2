#include "Common/PathStrings.h"

#include <QDir>

#include <algorithm>

namespace {

QString standardizedPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString expanded = path;
    if (path == u"~" || path.startsWith(u"~/"))
        expanded.replace(0, 1, QDir::homePath());
    return QDir::cleanPath(expanded);
}

// A leading slash is a component of its own, and so is a trailing one; the
// empty components between repeated slashes are left out.
QStringList pathComponents(const QString& path)
{
    QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    if (path.startsWith(u'/'))
        components.prepend(QStringLiteral("/"));
    if (path.size() > 1 && path.endsWith(u'/'))
        components.append(QStringLiteral("/"));
    return components;
}

} // namespace

namespace KPExtras {

QString stringByResolvingAliasesInPath(const QString& receiver)
{
    const QFileInfo link(receiver);
    if (!link.isSymLink())
        return receiver;
    // Empty when a link of the chain points at nothing or the chain loops.
    const QString target = link.canonicalFilePath();
    return target.isEmpty() ? receiver : target;
}

bool isDirectory(const QString& receiver)
{
    const QString path = standardizedPath(receiver);
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool isFile(const QString& receiver)
{
    const QString path = standardizedPath(receiver);
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

std::optional<QString> pathFromFSRef(const QFileInfo& reference)
{
    if (reference.filePath().isEmpty() || !(reference.exists() || reference.isSymLink()))
        return std::nullopt;
    return reference.absoluteFilePath();
}

} // namespace KPExtras

std::optional<QStringList> commonRootPathComponents(const QString& first, const QString& second, QStringList* firstRest,
                                                    QStringList* secondRest)
{
    const QStringList firsts = pathComponents(first);
    const QStringList seconds = pathComponents(standardizedPath(second));
    const auto [firstEnd, secondEnd] = std::mismatch(firsts.cbegin(), firsts.cend(), seconds.cbegin(), seconds.cend());
    const qsizetype common = firstEnd - firsts.cbegin();
    if (common == 0)
        return std::nullopt;
    if (firstRest)
        *firstRest = firsts.sliced(common);
    if (secondRest)
        *secondRest = seconds.sliced(common);
    return firsts.first(common);
}

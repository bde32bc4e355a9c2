#include "Common/PathStrings.h"

#include <QDir>

#include <algorithm>

namespace {

// The components of the parent of the absolute path made of these: the
// parent of where they lead through links, or, where they lead nowhere, these
// without their last.
QStringList parentComponents(const QStringList& components)
{
    const QString resolved = QFileInfo(u'/' + components.join(u'/')).canonicalFilePath();
    if (resolved.isEmpty())
        return components.isEmpty() ? components : components.first(components.size() - 1);
    QStringList parent = resolved.split(u'/', Qt::SkipEmptyParts);
    if (!parent.isEmpty())
        parent.removeLast();
    return parent;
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

QString stringByStandardizingPath(const QString& receiver)
{
    if (receiver.isEmpty())
        return receiver;
    QString expanded = receiver;
    if (receiver == u"~" || receiver.startsWith(u"~/"))
        expanded.replace(0, 1, QDir::homePath());
    // A relative path's ".." cannot be resolved without knowing where it
    // starts, so it stays.
    const bool absolute = expanded.startsWith(u'/');
    QStringList kept;
    for (const QString& component : expanded.split(u'/', Qt::SkipEmptyParts)) {
        if (component == u".")
            continue;
        if (component == u".." && absolute)
            kept = parentComponents(kept);
        else
            kept << component;
    }
    if (absolute)
        return u'/' + kept.join(u'/');
    return kept.isEmpty() ? QStringLiteral(".") : kept.join(u'/');
}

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
    const QString path = stringByStandardizingPath(receiver);
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool isFile(const QString& receiver)
{
    const QString path = stringByStandardizingPath(receiver);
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
    const QStringList seconds = pathComponents(KPExtras::stringByStandardizingPath(second));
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

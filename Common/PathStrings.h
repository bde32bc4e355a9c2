// KPExtras on strings that are paths. Aliases are symbolic links, and a file
// reference is a QFileInfo: the path it was made from.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <optional>

namespace KPExtras {

// The receiver with a leading "~" expanded, "." components and repeated or
// trailing slashes removed, and, in an absolute path, each ".." taken to the
// parent of what the path before it leads to through links (only as text
// where it leads nowhere). A relative path keeps its "..".
QString stringByStandardizingPath(const QString& receiver);

// The absolute, canonical path of what a symbolic link leads to, through any
// chain of links; the receiver itself when it is not a link, or when the
// chain loops or ends at nothing.
QString stringByResolvingAliasesInPath(const QString& receiver);

// Whether something exists at the standardised path, and is a directory or
// is not one. Both are false where nothing exists.
bool isDirectory(const QString& receiver);
bool isFile(const QString& receiver);

// The absolute path of the file the reference stands for; nothing for an
// empty reference or one to a file that does not exist.
std::optional<QString> pathFromFSRef(const QFileInfo& reference);

} // namespace KPExtras

// The leading components the first path shares with the standardised second
// one, a leading "/" being one; nothing when they share none. Then, where
// given, firstRest and secondRest receive the components after them.
std::optional<QStringList> commonRootPathComponents(const QString& first, const QString& second,
                                                    QStringList* firstRest = nullptr,
                                                    QStringList* secondRest = nullptr);

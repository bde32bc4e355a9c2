// KPExtras on the file manager. Aliases are symbolic links, and an alias
// record is the target's absolute path. The Trash is the freedesktop.org one.
#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct AliasRecord {
    QString path;
};

namespace KPExtras {

bool directoryExistsAtPath(const QString& path);
bool regularFileExistsAtPath(const QString& path);
// Makes each missing component in turn, with the permissions when given;
// stops at the first component that is not a folder or cannot be made.
bool assertDirectoryAtPath(const QString& path, std::optional<QFileDevice::Permissions> attributes);
// The full paths of the folders (and links to folders) inside the folder, in
// the order the file system lists them.
QStringList foldersDirectlyUnderPath(const QString& path);

bool isAlias(const QString& path);
// What the path leads to through any chain of links: the file's own path when
// it is none; none for a missing path, a dangling link or a loop. Nothing
// here asks the user, so the flag changes nothing.
std::optional<QString> resolveFinderAlias(const QString& path, bool interact = true);
std::optional<QString> resolveAlias(const QString& path);
std::optional<AliasRecord> makeAlias(const QString& path);
// A link named after the target inside the destination folder.
bool createFinderAliasFromPath(const QString& target, const QString& destinationFolder);

// Whether the item lies inside the home Trash or a Trash at the top of the
// volume that holds it.
bool isInTrash(const QString& path);
// The top folder of the volume holding a path; replaceable for tests, an empty
// function returns to the mounted file systems'.
void setMountPointLookup(std::function<QString(const QString&)> lookup);

} // namespace KPExtras

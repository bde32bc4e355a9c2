// Paths are bytes to the system, and not every name is UTF-8. A path's bytes
// that are not UTF-8 are kept in its QString each as a lone surrogate
// U+DC80…U+DCFF, as Python's surrogateescape does, so that a name given on the
// command line reaches the system byte for byte: every existing file opens and
// every output lands at the name asked for. Valid UTF-8 reads as it is, so a
// path that came any other way is unchanged.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

QString pathFromNative(QByteArrayView bytes);
// The one way a path reaches the system.
QByteArray nativePath(const QString& path);

// The program's arguments, argv[0] included, as pathFromNative reads them.
QStringList argumentsFromNative(int argc, const char* const* argv);

// The path made absolute from the working folder's own bytes, "." and ".."
// taken as text: QFileInfo would lose a name's bytes that are not UTF-8.
QString absolutePath(const QString& path);

// Whether the path holds bytes that are not UTF-8.
bool hasUndecodableBytes(const QString& path);
// For a reader: each byte that is not UTF-8 written as \xe9.
QString displayedPath(const QString& path);
// For other software, which wants Unicode: each such byte as U+FFFD.
QString pathWithReplacements(const QString& path);

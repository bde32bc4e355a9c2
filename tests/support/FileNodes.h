// Every node under a folder as it stands, to show that a refused write left
// all of them alone: without opening any but regular files.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

// Name below the folder → kind and mode, inode, device number, and where a
// link points or what a regular file holds.
inline std::map<QString, QByteArray> nodesUnder(const QString& folder)
{
    std::map<QString, QByteArray> nodes;
    QDirIterator entries(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0)
            continue;
        QByteArray node = QByteArray::number(st.st_mode, 8) + ' ' + QByteArray::number(qulonglong(st.st_ino)) + ' ' +
                          QByteArray::number(qulonglong(st.st_rdev)) + ' ';
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(native.constData(), target, sizeof target);
            node += "-> " + QByteArray(target, n > 0 ? n : 0);
        } else if (S_ISREG(st.st_mode)) {
            QFile file(path);
            node += file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
        }
        nodes[QDir(folder).relativeFilePath(path)] = node;
    }
    return nodes;
}

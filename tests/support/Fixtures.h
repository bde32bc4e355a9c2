// The test fixtures, and files a test writes for itself.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

inline QString fixturePath(const QString& name) { return QStringLiteral(LABMATCH_FIXTURES "/") + name; }

inline QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString fixtureText(const QString& name) { return QString::fromUtf8(fixtureBytes(name)); }

// A file in the folder holding exactly these bytes.
inline QString writtenFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

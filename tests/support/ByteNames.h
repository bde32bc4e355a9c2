// Names that are not UTF-8, made and looked at as the bytes they are: QProcess
// and QDir would re-encode them.
#pragma once

#include "platform/NativePaths.h"

#include <QByteArray>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

#include <dirent.h>
#include <unistd.h>

// labmatch run by the shell in the folder, each argument with a backslash as
// printf(1) writes it (so "caf\351.cxf" is that byte), the others as they
// are: the bytes reach labmatch's argv unchanged.
struct ShellRun {
    int status = -1;
    QByteArray out, err;
};

inline ShellRun runWithByteArguments(const QString& folder, const QStringList& printfArguments,
                                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QString script = QStringLiteral("cd \"$1\" && exec \"$0\"");
    for (qsizetype i = 0; i < printfArguments.size(); ++i)
        script += printfArguments[i].contains(QLatin1Char('\\'))
                      ? QStringLiteral(" \"$(printf '%1')\"").arg(printfArguments[i])
                      : QStringLiteral(" '%1'").arg(printfArguments[i]);
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.start(QStringLiteral("/bin/sh"), {"-c", script, QStringLiteral(LABMATCH_PROGRAM), folder});
    if (!shell.waitForFinished(120000) || shell.exitStatus() != QProcess::NormalExit)
        return {};
    return {shell.exitCode(), shell.readAllStandardOutput(), shell.readAllStandardError()};
}

// The names in the folder, as bytes.
inline QSet<QByteArray> namesIn(const QString& folder)
{
    QSet<QByteArray> names;
    if (DIR* entries = ::opendir(nativePath(folder).constData())) {
        while (const dirent* entry = ::readdir(entries))
            if (QByteArray(entry->d_name) != "." && QByteArray(entry->d_name) != "..")
                names.insert(entry->d_name);
        ::closedir(entries);
    }
    return names;
}

// Removes the files of the folder by their bytes when it goes: QTemporaryDir
// cannot remove one whose name is not UTF-8.
struct FilesRemovedByBytes {
    QString folder;
    ~FilesRemovedByBytes()
    {
        for (const QByteArray& name : namesIn(folder))
            ::unlink((nativePath(folder) + '/' + name).constData());
    }
};

// The command line run in the test's process, as labmatch would run it.
#pragma once

#include "cli/CommandLine.h"
#include "platform/UserDefaults.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// What the command line answers, as labmatch would with these arguments.
struct Outcome {
    int status;
    QString out, err;
};

inline Outcome runCommand(const QStringList& arguments, UserDefaults& defaults)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = runCommandLine(arguments, outStream, errStream, defaults);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

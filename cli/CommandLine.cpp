#include "cli/CommandLine.h"

#include "Common/Levenshtein.h"
#include "cli/Commands.h"
#include "cli/Usage.h"

#include <QCoreApplication>

using namespace cli;

std::optional<QString> nearestCommand(const QString& word)
{
    constexpr qsizetype kFarthest = 2;
    std::optional<QString> nearest;
    qsizetype best = kFarthest + 1;
    for (const char* command : {"compare", "report", "list", "defaults"}) {
        const qsizetype distance = Levenshtein::editDistance(word.toLower(), QString::fromLatin1(command),
                                                             Levenshtein::Transpositions::AsOneEdit);
        if (distance < best) {
            best = distance;
            nearest = QString::fromLatin1(command);
        }
    }
    return nearest;
}

int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err, UserDefaults& defaults)
{
    const QString& command = arguments.value(0);
    if (command.isEmpty() || command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << usage();
        return 0;
    }
    if (command == QLatin1String("--version")) {
        out << "labmatch " << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    if (command == QLatin1String("compare"))
        return compare(arguments.mid(1), out, err, defaults);
    if (command == QLatin1String("list"))
        return list(arguments.mid(1), out, err, defaults);
    if (command == QLatin1String("defaults"))
        return readOrWriteDefault(arguments.mid(1), out, err, defaults);
    err << tr("labmatch: unknown command %1").arg(command);
    if (const std::optional<QString> nearest = nearestCommand(command))
        err << tr("; did you mean %1?").arg(*nearest);
    err << '\n' << usage();
    return kExitUnusable;
}


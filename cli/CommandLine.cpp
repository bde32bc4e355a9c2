/*
 * Picks the command a command line names and runs it, and checks the arguments of a start without
 * a command before a window opens. runCommandLine looks only at the first word: help, the version
 * and unknown words are answered here, while the other commands get the arguments after their name
 * and return the exit status themselves. A word that matches no command goes through
 * nearestCommand for a suggestion. refusalBeforeTheWindow is a separate entry that runs no
 * command.
 */
#include "cli/CommandLine.h"

#include "Common/Levenshtein.h"
#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Usage.h"
#include "platform/NativePaths.h"

#include <QCoreApplication>

#include <unistd.h>

using namespace cli;

namespace {

// Applied to the first word only; a --help after a command's name is left to that command.
bool isHelp(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// The program's usage error after an unknown command: the nearest one, if any is near.
QString unknownCommand(const QString& word)
{
    QString what = tr("unknown command '%1'").arg(word);
    if (const std::optional<QString> nearest = nearestCommand(word))
        what += tr("; did you mean %1?").arg(*nearest);
    return usageError({}, what);
}

// `labmatch help [COMMAND]`.
int help(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // The lists are empty because help has no options of its own; parseArguments knows --help
    // without being told.
    const auto parsed = parseArguments(arguments, {}, {});
    if (const auto* message = std::get_if<QString>(&parsed)) {
        err << usageError(QStringLiteral("help"), *message);
        return kExitUnusable;
    }
    const Arguments& options = std::get<Arguments>(parsed);
    if (options.has("--help")) {
        out << *helpOf(QStringLiteral("help"));
        return 0;
    }
    if (options.files.size() > 1) {
        err << usageError(QStringLiteral("help"), tr("expected one command, got %1").arg(options.files.size()));
        return kExitUnusable;
    }
    if (options.files.isEmpty()) {
        out << overview();
        return 0;
    }
    if (const std::optional<QString> text = helpOf(options.files[0])) {
        out << *text;
        return 0;
    }
    err << unknownCommand(options.files[0]);
    return kExitUnusable;
}

} // namespace

std::optional<QString> nearestCommand(const QString& word)
{
    constexpr qsizetype kFarthest = 2;
    std::optional<QString> nearest;
    // One past the farthest accepted distance, so the strict comparison below admits 0, 1 and 2
    // and turns 3 away. "lsit" is one transposition from list and suggests it; on a tie the
    // earlier command in the list stays.
    qsizetype best = kFarthest + 1;
    for (const char* command : {"compare", "report", "list", "standard", "check", "trials", "watch", "defaults", "help"}) {
        // Lower-cased, so "LIST" is at distance 0 and suggests list, although runCommandLine
        // matches case exactly.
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
    // value(0) gives an empty string for an empty list, so no arguments lead to the overview text.
    const QString& command = arguments.value(0);
    if (command.isEmpty() || isHelp(command)) {
        out << overview();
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
    if (command == QLatin1String("standard"))
        return standard(arguments.mid(1), out, err, defaults);
    if (command == QLatin1String("check"))
        return check(arguments.mid(1), out, err, defaults);
    if (command == QLatin1String("trials"))
        return trials(arguments.mid(1), out, err, defaults);
    if (command == QLatin1String("defaults"))
        return readOrWriteDefault(arguments.mid(1), out, err, defaults);
    if (command == QLatin1String("help"))
        return help(arguments.mid(1), out, err);
    // A lone "-" is no option and falls through to the unknown command. Only the part before "="
    // is told: "--colour=red" is reported as "--colour".
    if (command.startsWith('-') && command.size() > 1) {
        err << usageError({}, tr("unknown option '%1'").arg(command.section('=', 0, 0)));
        return kExitUnusable;
    }
    err << unknownCommand(command);
    return kExitUnusable;
}

std::optional<int> refusalBeforeTheWindow(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const auto parsed = parseArguments(arguments, {}, {});
    if (const auto* message = std::get_if<QString>(&parsed)) {
        err << usageError({}, *message);
        return kExitUnusable;
    }
    const Arguments& options = std::get<Arguments>(parsed);
    if (options.has("--help")) {
        out << overview();
        return 0;
    }
    // Remembered rather than returned at once, so that each missing path is told. F_OK asks for
    // existence alone: a directory or an unreadable file passes here.
    bool missing = false;
    for (const QString& path : options.files)
        if (path != QLatin1String("-") && ::access(nativePath(path).constData(), F_OK) != 0) {
            err << "labmatch: " << tr("%1: no such file").arg(displayedPath(path)) << '\n';
            missing = true;
        }
    if (missing)
        return kExitUnusable;
    return std::nullopt;
}

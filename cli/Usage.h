// What the command line says of itself: the overview, each command's help,
// the one line of a usage error, and the context every text of it is
// translated in.
#pragma once

#include <QString>

#include <optional>

namespace cli {

QString tr(const char* text);

// What `labmatch --help` prints: the commands and the window.
QString overview();

// The help of a command (compare, report, list, standard, check, trials,
// defaults, help); none for a word that names none.
std::optional<QString> helpOf(const QString& command);

// What standard error hears of a usage error: one line saying what is wrong,
// then where the help is. An empty command is the program's own usage.
QString usageError(const QString& command, const QString& what);

} // namespace cli

// Reading a command's arguments: the options, the choices they make (or the
// preferences make for them), the documents they name and the patches chosen
// of those. A usage error is told as what is wrong, for usageError to frame;
// a document's refusal is the text for standard error.
#pragma once

#include "comparison/BatchComparison.h"
#include "comparison/DifferenceFormula.h"
#include "comparison/SeveralIlluminants.h"
#include "documents/CxfImport.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <variant>

class UserDefaults;

namespace cli {

// A command's arguments: flags, options with a value ("--name VALUE" or
// "--name=VALUE"; the last one given counts) and the rest, the documents.
// Every command takes -h and --help; -o is --output where that is taken.
struct Arguments {
    QSet<QString> flags;
    QHash<QString, QString> values;
    QStringList files;

    bool has(const QString& flag) const { return flags.contains(flag); }
    std::optional<QString> value(const QString& name) const
    {
        const auto found = values.constFind(name);
        return found == values.cend() ? std::nullopt : std::optional(*found);
    }
};

// Where the options end: at "--" (what follows is documents, whatever they
// begin with), or also at the first argument that is none.
enum class OptionsEnd { AtDoubleDash, AtFirstOperand };

// The arguments, or what is wrong with them. An argument that begins with "-"
// is an option, but "-" alone. --help ends the reading: with it, the
// arguments are that flag alone.
std::variant<Arguments, QString> parseArguments(const QStringList& arguments, const QStringList& flags,
                                                const QStringList& valued,
                                                OptionsEnd end = OptionsEnd::AtDoubleDash);

// The options a command knows, flags and options with a value: the parser
// reads each command's from here, and the manual page and the shell
// completions are held to them. -h stands for --help and -o for --output.
struct CommandOptions {
    QStringList flags;
    QStringList valued;
};
extern const CommandOptions kCompareOptions;
extern const CommandOptions kReportOptions;
extern const CommandOptions kListOptions;
extern const CommandOptions kStandardAddOptions;
extern const CommandOptions kStandardListOptions; // list and show
extern const CommandOptions kStandardRemoveOptions;
extern const CommandOptions kCheckOptions;
extern const CommandOptions kTrialsOptions;
extern const CommandOptions kWatchOptions;

// A command's arguments read by its options, or the exit status once its
// usage error (on err) or its help (on out, for -h and --help) is printed.
std::variant<Arguments, int> argumentsOrExit(const QString& command, const QStringList& arguments,
                                             const CommandOptions& options, QTextStream& out, QTextStream& err,
                                             OptionsEnd end = OptionsEnd::AtDoubleDash);

// The values an option (or a stored preference) accepts, as a refusal lists them.
extern const QString kAcceptedFormulas;
extern const QString kAcceptedIlluminants;
extern const QString kAcceptedObservers;

// What is wrong with a value or with options given together, as usageError frames it.
QString notBoth(const char* one, const char* other);
// "expected two documents, got one".
QString notTheDocuments(qsizetype expected, qsizetype count);
QString notAccepted(const char* what, const QString& value, const QString& accepted);
QString notATolerance(const QString& text);

// What the options or the preferences choose for reading the documents; an
// option's value that is none of those accepted is a usage error.
std::variant<CxfReadingChoice, QString> readingChoiceOf(const Arguments& options, const UserDefaults& defaults);
std::variant<DifferenceFormula, QString> formulaOf(const Arguments& options, const UserDefaults& defaults);
// --illuminants, the primary first; none without it. With --illuminant or
// --observer beside it, or an item that names no illuminant and observer, a message.
std::variant<std::optional<QList<IlluminantObserver>>, QString> illuminantsOf(const Arguments& options);

// --pairing; none without it.
std::variant<std::optional<Pairing>, QString> pairingOf(const Arguments& options);
// --illuminants' primary and secondaries, and the metamerism index's formula and tolerance.
std::variant<SecondaryChoice, QString> secondaryChoiceOf(const Arguments& options);

// The path that names standard input.
inline const QString kStandardInput = QStringLiteral("-");

struct Document {
    QString path; // "-" for standard input
    CxfDocument content;
};

// Every document, or none once standard error has heard what is wrong with
// each (or that standard input is named twice).
std::optional<QList<Document>> readDocuments(const QStringList& paths, const CxfReadingChoice& choice,
                                             QTextStream& err);

// None: the average of all patches.
using PatchChoice = std::optional<qsizetype>;

// The patch an option names (0-based), or a message for standard error.
std::variant<PatchChoice, QString> choosePatch(const Document& document, const std::optional<QString>& option);

} // namespace cli

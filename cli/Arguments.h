// Reading a command's arguments: the options, the choices they make (or the
// preferences make for them), the documents they name and the patches chosen
// of those. Each refusal is the text for standard error.
#pragma once

#include "comparison/DifferenceFormula.h"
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

// The arguments, or the text for standard error.
std::variant<Arguments, QString> parseArguments(const QStringList& arguments, const QStringList& flags,
                                                const QStringList& valued);

// The values an option (or a stored preference) accepts, as a refusal lists them.
extern const QString kAcceptedFormulas;
extern const QString kAcceptedIlluminants;
extern const QString kAcceptedObservers;

// For two output forms given together.
QString notBoth(const char* one, const char* other);
QString notAccepted(const char* what, const QString& value, const QString& accepted);
QString notATolerance(const QString& text);

// What the options or the preferences choose for reading the documents.
std::variant<CxfReadingChoice, QString> readingChoiceOf(const Arguments& options, const UserDefaults& defaults);
std::variant<DifferenceFormula, QString> formulaOf(const Arguments& options, const UserDefaults& defaults);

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

/*
 * Prints the patches of one document as CGATS, JSON or plain text, with white indices when
 * --indices asks for them. Option errors are settled before the document is opened: misuseOf looks
 * at the combination of options, then the reading choice and the indices are parsed. The
 * illuminant and observer from the reading choice serve both to read the document and to label or
 * compute the output.
 */
#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/TextTables.h"
#include "cli/Usage.h"
#include "comparison/TableWriters.h"
#include "comparison/WhiteIndices.h"
#include "documents/CgatsWriting.h"
#include "documents/Document.h"

#include <QDateTime>

namespace cli {

namespace {

// What makes the options a usage error; empty when nothing does.
QString misuseOf(const Arguments& options)
{
    if (options.value("--metric"))
        return tr("--metric is for compare; list compares nothing");
    if (options.files.size() != 1)
        return notTheDocuments(1, options.files.size());
    if (options.has("--json") && options.has("--cgats"))
        return notBoth("--json", "--cgats");
    return {};
}

} // namespace

int list(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    const QString command = QStringLiteral("list");
    const auto parsed = argumentsOrExit(command, arguments, kListOptions, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const Arguments& options = std::get<Arguments>(parsed);
    if (const QString misuse = misuseOf(options); !misuse.isEmpty()) {
        err << usageError(command, misuse);
        return kExitUnusable;
    }
    const auto choice = readingChoiceOf(options, defaults);
    // Parsed even without --indices, on an empty text; whatever message that gives is passed over
    // in the loop below, because only an option the user gave may be faulted.
    const auto indices = whiteIndicesFromText(options.value("--indices").value_or(QString()));
    for (const QString* message : {std::get_if<QString>(&choice), options.value("--indices") ? std::get_if<QString>(&indices) : nullptr})
        if (message) {
            err << usageError(command, *message);
            return kExitUnusable;
        }
    const auto documents = readDocuments(options.files, std::get<CxfReadingChoice>(choice), err);
    if (!documents)
        return kExitUnusable;
    // misuseOf let through exactly one file, so the first document is the whole result.
    const Document& document = documents->first();
    const IlluminantObserver chosen = std::get<CxfReadingChoice>(choice).illuminantObserver;
    // The list is taken out only when --indices was given. Without it `indices` may hold a
    // message, and std::get would throw.
    const QList<WhiteIndex> asked = options.value("--indices") ? std::get<QList<WhiteIndex>>(indices) : QList<WhiteIndex>();
    if (options.has("--cgats"))
        out << cgatsOfPatchesWithIndices(
            document.content, {document.content.name.value_or(kUntitledPalette), chosen, QDateTime::currentDateTimeUtc()},
            asked, chosen);
    else if (options.has("--json"))
        writePatchesJson(out, document.content, asked, chosen);
    else if (!asked.isEmpty())
        printPatchesText(out, document.content, {asked, chosen});
    else
        printPatchesText(out, document.content);
    return 0;
}

} // namespace cli

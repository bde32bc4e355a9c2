#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/TextTables.h"
#include "cli/Usage.h"
#include "comparison/TableWriters.h"
#include "documents/CgatsWriting.h"
#include "documents/Document.h"

#include <QDateTime>

namespace cli {

int list(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    const auto parsed =
        parseArguments(arguments, {"--json", "--cgats"}, {"--illuminant", "--observer", "--condition", "--metric"});
    if (const auto* message = std::get_if<QString>(&parsed)) {
        err << *message;
        return kExitUnusable;
    }
    const Arguments& options = std::get<Arguments>(parsed);
    if (options.value("--metric")) {
        err << tr("labmatch: list compares nothing; --metric is for compare\n");
        return kExitUnusable;
    }
    if (options.files.size() != 1) {
        err << usage();
        return kExitUnusable;
    }
    if (options.has("--json") && options.has("--cgats")) {
        err << notBoth("--json", "--cgats");
        return kExitUnusable;
    }
    const auto choice = readingChoiceOf(options, defaults);
    if (const auto* message = std::get_if<QString>(&choice)) {
        err << *message;
        return kExitUnusable;
    }
    const auto documents = readDocuments(options.files, std::get<CxfReadingChoice>(choice), err);
    if (!documents)
        return kExitUnusable;
    const Document& document = documents->first();
    if (options.has("--cgats"))
        out << cgatsOfPatches(document.content,
                              {document.content.name.value_or(kUntitledPalette),
                               std::get<CxfReadingChoice>(choice).illuminantObserver, QDateTime::currentDateTimeUtc()});
    else if (options.has("--json"))
        writePatchesJson(out, document.content);
    else
        printPatchesText(out, document.content);
    return 0;
}

} // namespace cli

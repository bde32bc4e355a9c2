#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/TextTables.h"
#include "cli/Usage.h"
#include "comparison/ColorComparison.h"
#include "comparison/ComparisonReport.h"
#include "comparison/ComparisonTexts.h"
#include "comparison/SeveralIlluminants.h"
#include "comparison/TableWriters.h"
#include "comparison/WhiteIndices.h"
#include "comparison/Tolerance.h"
#include "documents/CgatsWriting.h"
#include "platform/NativePaths.h"
#include "platform/Translations.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QFileInfo>

#include <unistd.h>

namespace cli {

namespace {

// What compare and report compare: the choices, both documents, the patches
// chosen and the tolerance; none after telling what is wrong with them.
struct Compared {
    ComparisonChoices choices;
    QList<Document> documents; // the reference, then the sample
    PatchChoice referencePatch;
    PatchChoice samplePatch;
    float tolerance;
    std::optional<Pairing> pairing; // none: by name whenever names pair
    bool strict;                    // an unmatched or missing patch fails too
    SecondaryChoice secondary;      // no secondaries without --illuminants
};

std::variant<std::optional<Pairing>, QString> pairingOf(const Arguments& options)
{
    const auto value = options.value("--pairing");
    if (!value)
        return std::optional<Pairing>();
    for (const auto& [name, pairing] : {std::pair{"name", Pairing::Name}, std::pair{"order", Pairing::Order},
                                         std::pair{"reference", Pairing::Reference}})
        if (*value == QLatin1String(name))
            return std::optional(pairing);
    return notAccepted("pairing", *value, QStringLiteral("name, order, reference"));
}

// --illuminants' primary and secondaries, and the metamerism index's formula and tolerance.
std::variant<SecondaryChoice, QString> secondaryChoiceOf(const Arguments& options)
{
    const auto lights = illuminantsOf(options);
    if (const auto* message = std::get_if<QString>(&lights))
        return *message;
    const auto& given = std::get<std::optional<QList<IlluminantObserver>>>(lights);
    const auto indexMetric = options.value("--mi-metric");
    const auto indexTolerance = options.value("--mi-tolerance");
    if (!given && (indexMetric || indexTolerance))
        return tr("--mi-metric and --mi-tolerance judge the metamerism index of --illuminants");
    SecondaryChoice choice;
    if (given) {
        choice.primary = given->front();
        choice.secondaries = given->mid(1);
    }
    if (indexMetric) {
        const auto formula = differenceFormulaFromText(*indexMetric);
        if (!formula)
            return notAccepted("metric", *indexMetric, kAcceptedFormulas);
        choice.indexFormula = *formula;
    }
    if (indexTolerance) {
        choice.indexTolerance = toleranceFromText(*indexTolerance);
        if (!choice.indexTolerance)
            return notATolerance(*indexTolerance);
    }
    return choice;
}

// The command's values that are usage errors (the tolerance, the choices, the
// pairing, the illuminants) are told before any document is read.
std::optional<Compared> comparedOf(const QString& command, const Arguments& options, const UserDefaults& defaults,
                                   QTextStream& err)
{
    std::optional<float> tolerance;
    if (const auto value = options.value("--tolerance")) {
        tolerance = toleranceFromText(*value);
        if (!tolerance) {
            err << usageError(command, notATolerance(*value));
            return std::nullopt;
        }
    }

    const auto formula = formulaOf(options, defaults);
    const auto reading = readingChoiceOf(options, defaults);
    const auto pairing = pairingOf(options);
    auto secondary = secondaryChoiceOf(options);
    for (const QString* message : {std::get_if<QString>(&formula), std::get_if<QString>(&reading),
                                   std::get_if<QString>(&pairing), std::get_if<QString>(&std::as_const(secondary))})
        if (message) {
            err << usageError(command, *message);
            return std::nullopt;
        }
    ComparisonChoices choices{std::get<DifferenceFormula>(formula), std::get<CxfReadingChoice>(reading)};
    // The first of --illuminants is the primary: the documents are read under it.
    if (options.value("--illuminants"))
        choices.reading.illuminantObserver = std::get<SecondaryChoice>(secondary).primary;

    const auto documents = readDocuments(options.files, choices.reading, err);
    if (!documents)
        return std::nullopt;
    const Document& reference = (*documents)[0];
    const Document& sample = (*documents)[1];
    const auto referencePatch = choosePatch(reference, options.value("--reference-patch"));
    const auto samplePatch = choosePatch(sample, options.value("--sample-patch"));
    bool unknown = false;
    for (const auto* choice : {&referencePatch, &samplePatch})
        if (const auto* message = std::get_if<QString>(choice)) {
            err << "labmatch: " << *message << '\n';
            unknown = true;
        }
    if (unknown)
        return std::nullopt;

    const float limit = tolerance.value_or(defaults.floatForKey(toleranceKeyOfDifferenceFormula(choices.formula)));
    SecondaryChoice& judged = std::get<SecondaryChoice>(secondary);
    judged.primary = choices.reading.illuminantObserver;
    judged.formula = choices.formula;
    judged.tolerance = limit;
    return Compared{choices,
                    std::move(*documents),
                    std::get<PatchChoice>(referencePatch),
                    std::get<PatchChoice>(samplePatch),
                    limit,
                    std::get<std::optional<Pairing>>(pairing),
                    options.has("--strict"),
                    std::move(judged)};
}

// What a pairing leaves to tell besides its table: no name pairs, or names the reference holds twice.
QString warningOf(const BatchComparison& batch)
{
    return batch.noNamePairs() ? noNamePairsText() : duplicateNamesText(batch.duplicateNames);
}

// On a terminal the report tells how far it is on one line it rewrites; to a
// file or a pipe it tells nothing.
ReportProgressShown progressOnTerminal(QTextStream& err)
{
    if (!::isatty(STDERR_FILENO))
        return {};
    return [&err](qsizetype done, qsizetype total) {
        err << '\r' << tr("labmatch: report: %1 of %2 rows").arg(done).arg(total);
        if (done == total)
            err << '\n';
        err.flush();
        return true;
    };
}

// The report's locale: the C locale's full stops in English, the language's
// own decimal sign (German's comma) in a language the program is translated into.
std::optional<QLocale> reportLocaleOf(const Arguments& options)
{
    const QString language = options.value("--language").value_or(QStringLiteral("en"));
    if (language == QLatin1String("en"))
        return QLocale::c();
    if (!translatedLanguages().contains(language))
        return std::nullopt;
    QLocale locale(language);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

ReportDetails detailsOf(const Arguments& options)
{
    const auto text = [&options](const char* name) { return options.value(name).value_or(QString()); };
    return {text("--title"), text("--job"), text("--customer"), text("--operator"), text("--note")};
}

} // namespace

int compare(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    const QString command = QStringLiteral("compare");
    const auto parsed = argumentsOrExit(command, arguments, kCompareOptions, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const Arguments& options = std::get<Arguments>(parsed);
    const bool each = options.has("--each");
    QString misuse;
    if (options.files.size() != 2)
        misuse = notTheDocuments(2, options.files.size());
    else if (each && options.value("--sample-patch"))
        misuse = tr("--each compares every sample patch; it takes no --sample-patch");
    else if ((options.value("--pairing") || options.has("--strict")) && !each)
        misuse = tr("--pairing and --strict are for the table of --each");
    else if (options.has("--csv") && !each)
        misuse = tr("--csv prints the table of --each");
    else if (options.has("--cgats") && !each)
        misuse = tr("--cgats prints the table of --each");
    else if (options.has("--csv") && options.has("--json"))
        misuse = notBoth("--json", "--csv");
    else if (options.has("--cgats") && (options.has("--json") || options.has("--csv")))
        misuse = notBoth(options.has("--json") ? "--json" : "--csv", "--cgats");
    if (!misuse.isEmpty()) {
        err << usageError(command, misuse);
        return kExitUnusable;
    }
    const auto compared = comparedOf(command, options, defaults, err);
    if (!compared)
        return kExitUnusable;
    const ComparisonChoices& choices = compared->choices;
    const Document& reference = compared->documents[0];
    const Document& sample = compared->documents[1];
    const PatchChoice referencePatch = compared->referencePatch;
    const PatchChoice samplePatch = compared->samplePatch;
    const float limit = compared->tolerance;
    if (each) {
        ComparedBatch batch{
            reference.path,
            sample.path,
            reference.content.condition,
            sample.content.condition,
            choices,
            compareEachPatch(reference.content, referencePatch, sample.content, limit, choices.formula,
                             compared->pairing)};
        const SecondaryChoice& secondary = compared->secondary;
        batch.secondaries = {secondary.secondaries,
                             judgeUnderSecondaries(batch.comparison, reference.content, sample.content, secondary)};
        const SecondaryJudgement& judged = batch.secondaries.judged;
        if (options.has("--cgats")) {
            const auto name = [](const QString& path) { return displayedPath(QFileInfo(path).fileName()); };
            const QString descriptor = tr("%1 compared with %2").arg(name(sample.path), name(reference.path));
            out << cgatsOfBatch(batch.comparison, reference.content, sample.content, choices.formula,
                                {descriptor, choices.reading.illuminantObserver, QDateTime::currentDateTimeUtc()},
                                std::nullopt, batch.secondaries);
        } else {
            (options.has("--json")  ? writeBatchJson
             : options.has("--csv") ? writeBatchCsv
                                    : printBatchText)(out, batch);
        }
        if (!options.has("--json") && !options.has("--csv") && !options.has("--cgats"))
            printSecondariesText(out, secondary, judged, &batch);
        if (const QString warning = warningOf(batch.comparison); !warning.isEmpty())
            err << "labmatch: " << warning << '\n';
        bool passes = batch.comparison.passes(compared->strict);
        for (qsizetype i = 0; passes && i < judged.rows.size(); ++i)
            passes = judged.rowPasses(i);
        return passes ? kExitMatch : kExitMismatch;
    }
    const ComparedColor ref{reference.path, colorOfDocument(reference.content, referencePatch)};
    const ComparedColor smp{sample.path, colorOfDocument(sample.content, samplePatch)};
    const ColorComparison result = compareLabColors(ref.color.lab, smp.color.lab, choices.formula);
    const bool within = withinTolerance(static_cast<float>(result.delta_E), limit);
    const SingleComparison single{ref,
                                  smp,
                                  reference.content.condition,
                                  sample.content.condition,
                                  choices,
                                  result,
                                  limit,
                                  within,
                                  {compared->secondary.secondaries,
                                   judgeColorsUnderSecondaries(reference.content, referencePatch, sample.content,
                                                               samplePatch, compared->secondary)}};
    const SecondaryJudgement& judged = single.secondaries.judged;
    if (options.has("--json")) {
        writeComparisonJson(out, single);
    } else {
        printComparisonText(out, single);
        printSecondariesText(out, compared->secondary, judged, nullptr);
    }
    return within && judged.rowPasses(0) ? kExitMatch : kExitMismatch;
}

} // namespace cli

using namespace cli;

// Compare's options and checks, then the comparison (and for a sample of
// several patches, each patch's) handed to the writer.
int runReport(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults,
              const ReportWriter& write, const ReportLanguage& speak)
{
    const QString command = QStringLiteral("report");
    const auto parsed = argumentsOrExit(command, arguments, kReportOptions, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const Arguments& options = std::get<Arguments>(parsed);
    const QString output = options.value("--output").value_or(QString());
    if (options.files.size() != 2 || output.isEmpty()) {
        err << usageError(command, options.files.size() == 2 ? tr("expected --output FILE (or -o FILE)")
                                                             : notTheDocuments(2, options.files.size()));
        return kExitUnusable;
    }
    const std::optional<QLocale> locale = reportLocaleOf(options);
    if (!locale) {
        err << usageError(command, notAccepted("language", *options.value("--language"),
                                               translatedLanguages().join(QStringLiteral(", "))));
        return kExitUnusable;
    }
    const auto indices = whiteIndicesFromText(options.value("--indices").value_or(QString()));
    if (const auto* message = std::get_if<QString>(&indices); message && options.value("--indices")) {
        err << usageError(command, *message);
        return kExitUnusable;
    }
    if (speak)
        speak(*locale);
    const auto compared = comparedOf(command, options, defaults, err);
    if (!compared)
        return kExitUnusable;
    const Document& reference = compared->documents[0];
    const Document& sample = compared->documents[1];
    ComparisonReport made = makeComparisonReport(
        {reference.path, reference.content, compared->referencePatch},
        {sample.path, sample.content, compared->samplePatch}, compared->choices.formula,
        compared->choices.reading.illuminantObserver, compared->tolerance, QDateTime::currentDateTime(),
        compared->pairing, compared->secondary,
        options.value("--indices") ? std::get<QList<WhiteIndex>>(indices) : QList<WhiteIndex>());
    made.details = detailsOf(options);
    made.locale = *locale;
    if (const std::optional<QString> failure = write(made, output, progressOnTerminal(err))) {
        err << "labmatch: " << *failure << '\n';
        // Standard output cannot be taken back: whoever reads it must not take it for a report.
        if (output == QLatin1String("-"))
            err << tr("labmatch: what reached standard output is incomplete; it is not a report\n");
        return kExitUnusable;
    }
    const bool strictFails = compared->strict && (made.summary.unmatched > 0 || made.summary.missing > 0);
    const bool within = made.rows.isEmpty() ? made.within : made.passes && !strictFails;
    return within ? kExitMatch : kExitMismatch;
}

/*
 * Compares the colours of two CxF documents, or of one document and a stored standard, and prints
 * the result or hands it to a report writer. compare and runReport check how the options combine
 * before any document is read; comparedOf then turns options and preferences into one Compared.
 * From it compare judges either a single pair of colours or, through compareEach and printEach, a
 * table of patches. runReport builds its ComparisonReport from one of three sources: two
 * documents, a recorded trial, or a standard and a sample. comparedOf and those builders tell what
 * is wrong on err before they return none, so their callers only pass on kExitUnusable.
 */
#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/CompareEach.h"
#include "cli/StandardsAccess.h"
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
#include "standards/StandardComparison.h"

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
    // Already settled: the value of --tolerance, else the preference that belongs to the chosen
    // formula.
    float tolerance;
    std::optional<Pairing> pairing; // none: by name whenever names pair
    bool strict;                    // an unmatched or missing patch fails too
    SecondaryChoice secondary;      // no secondaries without --illuminants
};

// The command's values that are usage errors (the tolerance, the choices, the
// pairing, the illuminants) are told before any document is read.
std::optional<Compared> comparedOf(const QString& command, const Arguments& options, const UserDefaults& defaults,
                                   QTextStream& err)
{
    // Stays empty without --tolerance, because the default depends on the formula, which is not
    // known until further down.
    std::optional<float> tolerance;
    if (const auto value = options.value("--tolerance")) {
        tolerance = toleranceFromText(*value);
        if (!tolerance) {
            err << usageError(command, notATolerance(*value));
            return std::nullopt;
        }
    }

    // All four are worked out first, then the loop tells the first message it meets and stops, so
    // one run reports one usage error even when several values are wrong.
    const auto formula = formulaOf(options, defaults);
    const auto reading = readingChoiceOf(options, defaults);
    const auto pairing = pairingOf(options);
    // Not const, unlike its neighbours, since its choice is completed and moved from below;
    // as_const in the loop gives its pointer the same type as the others, which the braced list
    // needs.
    auto secondary = secondaryChoiceOf(options);
    for (const QString* message : {std::get_if<QString>(&formula), std::get_if<QString>(&reading),
                                   std::get_if<QString>(&pairing), std::get_if<QString>(&std::as_const(secondary))})
        if (message) {
            err << usageError(command, *message);
            return std::nullopt;
        }
    // The loop above has returned on any message, so these gets find the values; with a message
    // still inside they would throw.
    ComparisonChoices choices{std::get<DifferenceFormula>(formula), std::get<CxfReadingChoice>(reading)};
    // The first of --illuminants is the primary: the documents are read under it.
    if (options.value("--illuminants"))
        choices.reading.illuminantObserver = std::get<SecondaryChoice>(secondary).primary;

    const auto documents = readDocuments(options.files, choices.reading, err);
    if (!documents)
        return std::nullopt;
    // Indexing relies on the caller having checked that exactly two files were named; compare and
    // runReport both do so before they come here.
    const Document& reference = (*documents)[0];
    const Document& sample = (*documents)[1];
    const auto referencePatch = choosePatch(reference, options.value("--reference-patch"));
    const auto samplePatch = choosePatch(sample, options.value("--sample-patch"));
    // Noted instead of returned, so that a wrong reference patch and a wrong sample patch are both
    // told in one run.
    bool unknown = false;
    for (const auto* choice : {&referencePatch, &samplePatch})
        if (const auto* message = std::get_if<QString>(choice)) {
            err << "labmatch: " << *message << '\n';
            unknown = true;
        }
    if (unknown)
        return std::nullopt;

    // The preference is looked up by the formula in use, so changing the formula also changes
    // which stored tolerance applies. An explicit --tolerance wins over it.
    const float limit = tolerance.value_or(defaults.floatForKey(toleranceKeyOfDifferenceFormula(choices.formula)));
    // The secondaries are judged by the same formula and limit as the primary. These fields are
    // filled in here because only now are the final illuminant, formula and tolerance all known;
    // without --illuminants the primary is the one the documents were read under.
    SecondaryChoice& judged = std::get<SecondaryChoice>(secondary);
    judged.primary = choices.reading.illuminantObserver;
    judged.formula = choices.formula;
    judged.tolerance = limit;
    // Initialised by position: the order must follow the fields of Compared.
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
    // When no names pair, only that is told and duplicate names are not mentioned. printEach takes
    // an empty text to mean that there is nothing to warn of.
    return batch.noNamePairs() ? noNamePairsText() : duplicateNamesText(batch.duplicateNames);
}

// On a terminal the report tells how far it is on one line it rewrites; to a
// file or a pipe it tells nothing.
ReportProgressShown progressOnTerminal(QTextStream& err)
{
    // The empty function returned here throws if it is called, so a writer has to test it before
    // telling its progress.
    if (!::isatty(STDERR_FILENO))
        return {};
    // Holds err by reference and must not outlive the stream. The carriage return goes back to the
    // start of the line, so each count overwrites the one before; the newline at the last row
    // leaves later messages a line of their own.
    return [&err](qsizetype done, qsizetype total) {
        err << '\r' << tr("labmatch: report: %1 of %2 rows").arg(done).arg(total);
        if (done == total)
            err << '\n';
        // Without a line end the text could stay in the buffer, so each step is flushed to be
        // seen.
        err.flush();
        // Progress is only shown here; returning true lets the writer go on.
        return true;
    };
}

// The report's locale: the C locale's full stops in English, the language's
// own decimal sign (German's comma) in a language the program is translated into.
std::optional<QLocale> reportLocaleOf(const Arguments& options)
{
    const QString language = options.value("--language").value_or(QStringLiteral("en"));
    // English is answered before the list of translations is asked, so it is accepted whether or
    // not that list names it.
    if (language == QLatin1String("en"))
        return QLocale::c();
    // Nothing is told here; runReport turns none into the usage error that lists the languages.
    if (!translatedLanguages().contains(language))
        return std::nullopt;
    QLocale locale(language);
    // Keeps thousands unseparated: in German 1234.5 is written "1234,5" and not "1.234,5".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

ReportDetails detailsOf(const Arguments& options)
{
    // An option left out and one given with an empty value both become an empty string, which
    // runReport reads as "not said" when it falls back on a trial's recorded details. The list
    // below fills ReportDetails by position.
    const auto text = [&options](const char* name) { return options.value(name).value_or(QString()); };
    return {text("--title"), text("--job"), text("--customer"), text("--operator"), text("--note")};
}

// The first option given that chooses how to compare; empty for none.
QString choiceGiven(const Arguments& options)
{
    // First in the order of this list, not of the command line: "--observer X --tolerance 2"
    // yields --tolerance. runReport refuses these beside --trial and --standard, so an option that
    // changes how colours are judged belongs here too, or it would be ignored there without a
    // word.
    for (const char* option : {"--tolerance", "--reference-patch", "--sample-patch", "--metric", "--illuminant",
                               "--observer", "--condition", "--pairing", "--illuminants", "--mi-metric",
                               "--mi-tolerance"})
        if (options.value(option))
            return QLatin1String(option);
    // Asked last and separately because it is a flag, which value() does not find.
    return options.has("--strict") ? QStringLiteral("--strict") : QString();
}

// Reads the documents through comparedOf and leaves the comparing to makeComparisonReport. The
// strict field is not passed on: runReport applies --strict itself when it works out the exit
// status.
std::optional<ComparisonReport> reportOfDocuments(const QString& command, const Arguments& options,
                                                  const UserDefaults& defaults, const QList<WhiteIndex>& indices,
                                                  QTextStream& err)
{
    const auto compared = comparedOf(command, options, defaults, err);
    if (!compared)
        return std::nullopt;
    const Document& reference = compared->documents[0];
    const Document& sample = compared->documents[1];
    return makeComparisonReport({reference.path, reference.content, compared->referencePatch},
                                {sample.path, sample.content, compared->samplePatch}, compared->choices.formula,
                                compared->choices.reading.illuminantObserver, compared->tolerance,
                                QDateTime::currentDateTime(), compared->pairing, compared->secondary, indices);
}

// A recorded trial's report, from its figures as they were stored.
std::optional<ComparisonReport> reportOfRecordedTrial(const QString& command, const QString& id,
                                                      const Arguments& options, const UserDefaults& defaults,
                                                      QTextStream& err)
{
    bool number = false;
    // number turns false for text that is no whole number, such as "12a", and also for one too
    // large for 64 bits.
    const qint64 trialId = id.toLongLong(&number);
    if (!number) {
        err << usageError(command, tr("--trial takes a trial's number, as labmatch trials lists it; “%1” is none").arg(id));
        return std::nullopt;
    }
    const auto database = databaseOf(options, defaults, err);
    if (!database)
        return std::nullopt;
    const StandardsStore store(*database);
    // Three outcomes are told apart: a message when the store could not answer, an empty optional
    // when it holds no such trial, and the trial itself. The standard's lookup below follows the
    // same pattern.
    auto found = store.trial(trialId);
    if (const auto* message = std::get_if<QString>(&found)) {
        err << "labmatch: " << *message << '\n';
        return std::nullopt;
    }
    const auto& trial = std::get<std::optional<Trial>>(found);
    if (!trial) {
        err << tr("labmatch: no trial %1").arg(trialId) << '\n';
        return std::nullopt;
    }
    // Looked up by the id in the trial's own row, where reportOfStandard asks for the current
    // standard by name.
    auto version = store.standardVersion(trial->row.standardId);
    if (const auto* message = std::get_if<QString>(&version)) {
        err << "labmatch: " << *message << '\n';
        return std::nullopt;
    }
    const auto& standard = std::get<std::optional<Standard>>(version);
    if (!standard) {
        err << tr("labmatch: trial %1 names a standard that is not there").arg(trialId) << '\n';
        return std::nullopt;
    }
    ComparisonReport report = reportOfTrial(*trial, *standard);
    // Carried in the details so that runReport can keep them where --operator or --note says
    // nothing else.
    report.details.operatorName = trial->operatorName;
    report.details.note = trial->note;
    return report;
}

// A sample compared with a standard as check compares it, recorded nowhere.
std::optional<ComparisonReport> reportOfStandard(const QString& name, const Arguments& options,
                                                 const UserDefaults& defaults, const QList<WhiteIndex>& indices,
                                                 QTextStream& err)
{
    const auto database = databaseOf(options, defaults, err);
    if (!database)
        return std::nullopt;
    const auto standard = currentStandard(StandardsStore(*database), name, err);
    if (!standard)
        return std::nullopt;
    // Formula, illuminants, tolerance and pairing all come from the standard; options and
    // preferences have no say in them, which is why runReport refuses such options beside
    // --standard.
    const StandardChoices& choices = standard->choices;
    // The sample has to be read under the standard's own reading choice, or its colours would not
    // be comparable with the stored ones.
    const auto documents = readDocuments(options.files, comparisonChoicesOf(choices).reading, err);
    if (!documents)
        return std::nullopt;
    // runReport has made sure that one file was named, so there is a front element.
    const Document& sample = documents->front();
    const CxfDocument reference = documentOfStandard(*standard);
    // The sample's patch is left open, as --sample-patch is refused with --standard.
    return makeComparisonReport({standard->documentName, reference, referencePatchOf(*standard)},
                                {sample.path, sample.content, std::nullopt}, choices.formula, choices.primary(),
                                choices.tolerance, QDateTime::currentDateTime(), choices.pairing,
                                secondaryChoiceOf(choices), indices);
}

} // namespace

ComparedBatch compareEach(const Document& reference, PatchChoice referencePatch, const Document& sample, float limit,
                          const ComparisonChoices& choices, std::optional<Pairing> pairing,
                          const SecondaryChoice& secondary)
{
    // The patches are first paired and judged under the primary illuminant. The secondaries can
    // only follow once batch.comparison exists, since they are judged on that result, so they are
    // set after the initialiser.
    ComparedBatch batch{reference.path,
                        sample.path,
                        reference.content.condition,
                        sample.content.condition,
                        choices,
                        compareEachPatch(reference.content, referencePatch, sample.content, limit, choices.formula,
                                         pairing)};
    batch.secondaries = {secondary.secondaries,
                         judgeUnderSecondaries(batch.comparison, reference.content, sample.content, secondary)};
    return batch;
}

bool eachPasses(const ComparedBatch& batch, bool strict)
{
    // A batch has to pass under the primary and under the secondaries. strict reaches the
    // primary's comparison only, where it makes unmatched or missing patches count as failures.
    return batch.comparison.passes(strict) && batch.secondaries.judged.everyRowPasses();
}

// The result is the verdict on the batch, not whether printing worked; compare makes its exit
// status of it.
bool printEach(QTextStream& out, QTextStream& err, TableForm form, const ComparedBatch& batch,
               const SecondaryChoice& secondary, const CxfDocument& sample, bool strict)
{
    const ComparisonChoices& choices = batch.choices;
    switch (form) {
    case TableForm::Cgats: {
        // Only the file's name goes into the descriptor, without its folders: "/jobs/a/proof.cxf"
        // becomes "proof.cxf".
        const auto name = [](const QString& path) { return displayedPath(QFileInfo(path).fileName()); };
        const QString descriptor = tr("%1 compared with %2").arg(name(batch.samplePath), name(batch.referencePath));
        out << cgatsOfBatch(batch.comparison, sample, choices.formula,
                            {descriptor, choices.reading.illuminantObserver, QDateTime::currentDateTimeUtc()},
                            std::nullopt, batch.secondaries);
        break;
    }
    case TableForm::Json:
        writeBatchJson(out, batch);
        break;
    case TableForm::Csv:
        writeBatchCsv(out, batch);
        break;
    case TableForm::Text:
        printBatchText(out, batch);
        printSecondariesText(out, secondary, batch.secondaries.judged, &batch);
        break;
    }
    // Goes to err whatever the form, so that the JSON, CSV or CGATS on out stays readable by a
    // program.
    if (const QString warning = warningOf(batch.comparison); !warning.isEmpty())
        err << "labmatch: " << warning << '\n';
    return eachPasses(batch, strict);
}

int compare(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    const QString command = QStringLiteral("compare");
    const auto parsed = argumentsOrExit(command, arguments, kCompareOptions, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const Arguments& options = std::get<Arguments>(parsed);
    const bool each = options.has("--each");
    // The first rule broken is the one told. The table's options are held to --each before the
    // forms are held against each other, so --csv with --json but without --each is told that
    // --csv needs --each. --json is free of that rule, as a single comparison can be written as
    // JSON too.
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
        // The checks above let at most one of the three flags through, so the order of the tests
        // does not matter; with none the table is text.
        const TableForm form = options.has("--json")    ? TableForm::Json
                               : options.has("--csv")   ? TableForm::Csv
                               : options.has("--cgats") ? TableForm::Cgats
                                                        : TableForm::Text;
        const ComparedBatch batch = compareEach(reference, referencePatch, sample, limit, choices, compared->pairing,
                                                compared->secondary);
        return printEach(out, err, form, batch, compared->secondary, sample.content, compared->strict)
                   ? kExitMatch
                   : kExitMismatch;
    }
    // One colour for each side: that of the chosen patch or, with none chosen, the average of the
    // document's patches.
    const ComparedColor ref{reference.path, colorOfDocument(reference.content, referencePatch)};
    const ComparedColor smp{sample.path, colorOfDocument(sample.content, samplePatch)};
    const ColorComparison result = compareLabColors(ref.color.lab, smp.color.lab, choices.formula);
    // Compared as float because the limit is one: 2.3 as a double lies just above 2.3 as a float
    // (about 2.29999995) and would miss a tolerance of 2.3.
    const bool within = withinTolerance(static_cast<float>(result.delta_E), limit);
    // within holds the primary's verdict alone; the secondaries' judgement is kept beside it,
    // worked out from the documents again because the colours above belong to the primary
    // illuminant.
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
        // The null pointer stands for the batch, which a single pair does not have.
        printSecondariesText(out, compared->secondary, judged, nullptr);
    }
    // A single pair is row 0 of the secondaries' judgement. A match needs both verdicts: a pair
    // within tolerance under the primary still exits with 1 when a secondary fails it.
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
    const auto trial = options.value("--trial");
    const auto standard = options.value("--standard");
    // How many files the chosen source takes: a trial none, a standard only the sample, otherwise
    // reference and sample.
    const qsizetype documents = trial ? 0 : standard ? 1 : 2;
    // Reports the first rule broken. The count of files relies on --trial and --standard having
    // been ruled out as a pair just before it.
    QString misuse;
    if (trial && standard)
        misuse = notBoth("--trial", "--standard");
    else if (options.files.size() != documents)
        misuse = trial      ? tr("--trial reports a recorded trial; it takes no document")
                 : standard ? notTheDocuments(1, options.files.size())
                            : notTheDocuments(2, options.files.size());
    else if (output.isEmpty())
        misuse = tr("expected --output FILE (or -o FILE)");
    else if (trial && options.value("--indices"))
        misuse = tr("--trial reports the figures recorded, which hold no indices of white goods");
    else if (const QString given = choiceGiven(options); (trial || standard) && !given.isEmpty())
        misuse = tr("%1 judges by the standard's own choices; it takes no %2")
                     .arg(trial ? QStringLiteral("--trial") : QStringLiteral("--standard"), given);
    if (!misuse.isEmpty()) {
        err << usageError(command, misuse);
        return kExitUnusable;
    }
    const std::optional<QLocale> locale = reportLocaleOf(options);
    if (!locale) {
        // Reading --language without a test holds because the default, English, is always
        // accepted: a refusal means that the option was given.
        err << usageError(command, notAccepted("language", *options.value("--language"),
                                               translatedLanguages().join(QStringLiteral(", "))));
        return kExitUnusable;
    }
    const auto indices = whiteIndicesFromText(options.value("--indices").value_or(QString()));
    // The list is parsed even when --indices is absent, so a message counts only when the option
    // was given; the same test guards the get further down.
    if (const auto* message = std::get_if<QString>(&indices); message && options.value("--indices")) {
        err << usageError(command, *message);
        return kExitUnusable;
    }
    // May be empty, as it is by default. The usage errors above are told before the language
    // changes.
    if (speak)
        speak(*locale);
    const QList<WhiteIndex> asked = options.value("--indices") ? std::get<QList<WhiteIndex>>(indices) : QList<WhiteIndex>();
    // Just one of the three builders runs, with --trial asked before --standard. The recorded
    // trial is not handed the indices, which were refused for it above.
    std::optional<ComparisonReport> report = trial ? reportOfRecordedTrial(command, *trial, options, defaults, err)
                                             : standard ? reportOfStandard(*standard, options, defaults, asked, err)
                                                        : reportOfDocuments(command, options, defaults, asked, err);
    if (!report)
        return kExitUnusable;
    ComparisonReport& made = *report;
    // What the options say of the job; a recorded trial's operator and note unless they say otherwise.
    const ReportDetails recorded = made.details;
    // Replaces all the details at once, hence the copy taken first.
    made.details = detailsOf(options);
    // Only these two fall back on what the report already held. An empty value does not clear
    // them: --note "" keeps a trial's recorded note.
    for (auto field : {&ReportDetails::operatorName, &ReportDetails::note})
        if ((made.details.*field).isEmpty())
            made.details.*field = recorded.*field;
    // Has to be set before the writer is called, which gets the report as it stands.
    made.locale = *locale;
    if (const std::optional<QString> failure = write(made, output, progressOnTerminal(err))) {
        err << "labmatch: " << *failure << '\n';
        // Standard output cannot be taken back: whoever reads it must not take it for a report.
        if (output == QLatin1String("-"))
            err << tr("labmatch: what reached standard output is incomplete; it is not a report\n");
        return kExitUnusable;
    }
    // Can only be true for a report of two documents, since --strict is refused with --trial and
    // --standard.
    const bool strictFails = options.has("--strict") && (made.summary.unmatched > 0 || made.summary.missing > 0);
    // Without rows the report is of a single pair and within decides, whatever --strict says. With
    // rows passes decides: if it is true and one patch is missing, the status is 0, but 1 with
    // --strict.
    const bool within = made.rows.isEmpty() ? made.within : made.passes && !strictFails;
    return within ? kExitMatch : kExitMismatch;
}

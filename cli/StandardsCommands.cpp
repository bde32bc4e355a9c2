// `labmatch standard`, `check` and `trials`: the standards a workplace keeps
// and the trials measured against them, in the database --database names (or
// the preference database, or the default file).
#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/CompareEach.h"
#include "cli/StandardsAccess.h"
#include "cli/Usage.h"
#include "comparison/ComparisonTexts.h"
#include "comparison/JsonStream.h"
#include "comparison/PreferenceDefaults.h"
#include "comparison/Tolerance.h"
#include "documents/IlluminantObserverText.h"
#include "platform/FileDigest.h"
#include "platform/NativePaths.h"
#include "platform/UserDefaults.h"
#include "standards/StandardComparison.h"
#include "standards/StandardsStore.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace cli {

std::unique_ptr<Database> databaseOf(const Arguments& options, const UserDefaults& defaults, QTextStream& err)
{
    // --database wins over the preference. When neither is there, the invalid QVariant turns into
    // an empty string, and that is what Database::open receives.
    const QString url = options.value("--database").value_or(defaults.objectForKey(PrefKey_database).toString());
    auto opened = Database::open(url);
    if (const auto* message = std::get_if<QString>(&opened)) {
        err << "labmatch: " << *message << '\n';
        return nullptr;
    }
    // A unique_ptr cannot be copied, so it is moved out of the variant; that is why `opened` is
    // not const.
    return std::get<std::unique_ptr<Database>>(std::move(opened));
}

// A failing store and an unknown name both end in nullopt with the reason already on err, so
// callers return their exit status and add no message.
std::optional<Standard> currentStandard(const StandardsStore& store, const QString& name, QTextStream& err)
{
    auto found = store.standard(name);
    if (const auto* message = std::get_if<QString>(&found)) {
        err << "labmatch: " << *message << '\n';
        return std::nullopt;
    }
    auto& standard = std::get<std::optional<Standard>>(found);
    if (!standard)
        err << tr("labmatch: no standard “%1”; labmatch standard list shows them").arg(name) << '\n';
    return standard;
}

CheckedSample checkSample(const Standard& standard, const Document& reference, const Document& sample,
                          const QString& sha256, const QDateTime& measured)
{
    const StandardChoices& choices = standard.choices;
    // The verdict and the trial start out empty because both are worked out from the batch, which
    // has to exist first.
    CheckedSample checked{compareEach(reference, referencePatchOf(standard), sample, choices.tolerance,
                                      comparisonChoicesOf(choices), choices.pairing, secondaryChoiceOf(choices)),
                          false,
                          {}};
    // Not strict: patches left unmatched or missing do not fail the sample, only paired patches
    // beyond the tolerance do.
    checked.passes = eachPasses(checked.batch, false);
    checked.trial = trialOf(standard, checked.batch, checked.passes, sample.content, measured);
    // Standard input keeps its name as it is. absolutePath is for real files and would treat the
    // name as one in the working directory.
    checked.trial.row.samplePath = sample.path == kStandardInput ? sample.path : absolutePath(sample.path);
    checked.trial.sampleSha256 = sha256;
    checked.trial.host = QSysInfo::machineHostName();
    return checked;
}

bool refusesTrials(const Database& database, QTextStream& err)
{
    // check calls this before it reads a sample, so a read-only database ends the command before
    // any comparison is made or printed.
    if (!database.readOnly())
        return false;
    err << "labmatch: " << failureOf(database, tr("the database is read-only here; no trial can be recorded")) << '\n';
    return true;
}

namespace {

// Unwraps a store result: the value moved out, or nullopt once the message is on err. T cannot
// itself be QString, since the variant tells a failure from a value by that type. The argument is
// taken by value so that its contents can be moved.
template <typename T>
std::optional<T> valueOrSay(Stored<T> stored, QTextStream& err)
{
    if (const auto* message = std::get_if<QString>(&stored)) {
        err << "labmatch: " << *message << '\n';
        return std::nullopt;
    }
    return std::get<T>(std::move(stored));
}

// One standard as a JSON object, shared by add, list and show. Optional choices are written as
// null instead of being left out, so the object has the same keys for every standard; only
// `patches` depends on the caller.
void writeStandardJson(JsonStream& json, const Standard& standard, bool withPatches)
{
    const StandardChoices& choices = standard.choices;
    json.beginObject();
    json.field(QLatin1StringView("name"), QStringView(standard.name));
    // The version shown to users is the standard's id in the store, the same number that `trials`
    // gives as standard_version.
    json.field(QLatin1StringView("version"), qint64(standard.id));
    json.field(QLatin1StringView("created"), QStringView(storedTime(standard.created)));
    json.field(QLatin1StringView("document"), QStringView(pathWithReplacements(standard.documentName)));
    json.field(QLatin1StringView("document_sha256"), QStringView(standard.documentSha256));
    // The key is written first and then exactly one value, either the text or null. A key with no
    // value after it would break the object.
    json.key(QLatin1StringView("patch"));
    standard.chosenPatch ? json.value(QStringView(*standard.chosenPatch)) : json.null();
    json.field(QLatin1StringView("formula"), QStringView(textOfDifferenceFormula(choices.formula)));
    json.field(QLatin1StringView("tolerance"), double(choices.tolerance));
    json.field(QLatin1StringView("illuminants"), QStringView(textOfIlluminantObservers(choices.illuminants)));
    json.field(QLatin1StringView("mi_metric"), QStringView(textOfDifferenceFormula(choices.indexFormula)));
    json.key(QLatin1StringView("mi_tolerance"));
    choices.indexTolerance ? json.value(double(*choices.indexTolerance)) : json.null();
    json.key(QLatin1StringView("pairing"));
    choices.pairing ? json.value(QStringView(textOfPairing(*choices.pairing))) : json.null();
    json.field(QLatin1StringView("condition"), QStringView(choices.condition));
    json.field(QLatin1StringView("patch_count"), qint64(standard.patches.size()));
    // Only show asks for the patches. add and list make do with patch_count, which keeps a listing
    // short when standards hold many patches.
    if (withPatches) {
        json.key(QLatin1StringView("patches"));
        json.beginArray();
        for (const StoredPatch& patch : standard.patches) {
            json.beginObject();
            json.field(QLatin1StringView("name"), QStringView(patch.name));
            json.field(QLatin1StringView("L"), patch.lab.c1);
            json.field(QLatin1StringView("a"), patch.lab.c2);
            json.field(QLatin1StringView("b"), patch.lab.c3);
            // Tells only whether a spectrum is stored, not its values.
            json.field(QLatin1StringView("spectrum"), patch.spectrum.has_value());
            json.endObject();
        }
        json.endArray();
    }
    json.endObject();
}

// "ΔE CMC(2:1) within 1.5 under D65/10°, A/10°"
QString choicesLine(const StandardChoices& choices)
{
    QStringList lights;
    for (const IlluminantObserver& light : choices.illuminants)
        lights << displayNameOfIlluminantObserver(light);
    // The three texts go in by a single arg call, which replaces all the places at once, so a
    // percent sign inside one text is not taken for a place of the next.
    QString line = tr("%1 within %2 under %3")
                       .arg(displayNameOfDifferenceFormula(choices.formula), QString::number(choices.tolerance),
                            lights.join(QStringLiteral(", ")));
    // The index formula is mentioned only together with its tolerance; without a tolerance the
    // line stays silent about it, although the JSON form always gives mi_metric.
    if (choices.indexTolerance)
        line += tr("; metamerism index (%1) within %2")
                    .arg(displayNameOfDifferenceFormula(choices.indexFormula), QString::number(*choices.indexTolerance));
    if (choices.pairing)
        line += tr("; paired by %1").arg(textOfPairing(*choices.pairing));
    if (!choices.condition.isEmpty())
        line += tr("; condition %1").arg(choices.condition);
    return line;
}

void printStandardText(QTextStream& out, const Standard& standard)
{
    out << tr("Standard:  %1 (version %2, %3)").arg(standard.name).arg(standard.id).arg(storedTime(standard.created))
        << '\n';
    out << tr("Document:  %1%2").arg(displayedPath(standard.documentName),
                                     standard.chosenPatch ? tr(", patch %1").arg(*standard.chosenPatch) : QString())
        << '\n';
    out << tr("SHA-256:   %1").arg(standard.documentSha256) << '\n';
    out << tr("Judged by: %1").arg(choicesLine(standard.choices)) << '\n';
    out << tr("Patches:   %1").arg(standard.patches.size()) << '\n';
    // Patches are numbered from 1 for the reader, so patches[0] is printed as 1, right-aligned in
    // six columns.
    for (qsizetype i = 0; i < standard.patches.size(); ++i) {
        const StoredPatch& patch = standard.patches[i];
        out << QString::asprintf("%6lld  ", qlonglong(i + 1))
            << labValuesLine(patch.lab, standard.choices.primary()) << "  "
            << withControlsAsSpaces(patch.name)
            << (patch.spectrum ? tr("  (spectrum)") : QString()) << '\n';
    }
}

// What standard add reads of its options: the choices a standard is judged by.
std::variant<StandardChoices, QString> standardChoicesOf(const Arguments& options, const UserDefaults& defaults)
{
    // All four groups of options are parsed before any is looked at. The loop returns the first
    // message in the order formula, reading, pairing, secondary; after it each variant is known to
    // hold its value, so the std::get calls below cannot throw.
    const auto formula = formulaOf(options, defaults);
    const auto reading = readingChoiceOf(options, defaults);
    const auto pairing = pairingOf(options);
    const auto secondary = secondaryChoiceOf(options);
    for (const QString* message : {std::get_if<QString>(&formula), std::get_if<QString>(&reading),
                                   std::get_if<QString>(&pairing), std::get_if<QString>(&secondary)})
        if (message)
            return *message;
    StandardChoices choices;
    choices.formula = std::get<DifferenceFormula>(formula);
    const SecondaryChoice& lights = std::get<SecondaryChoice>(secondary);
    // The primary is put first and the secondaries are appended after it. With --illuminants the
    // primary comes from that list; otherwise it is the illuminant and observer of the reading
    // choice, from the options or the preferences.
    choices.illuminants = {options.value("--illuminants") ? lights.primary
                                                          : std::get<CxfReadingChoice>(reading).illuminantObserver};
    choices.illuminants << lights.secondaries;
    choices.indexFormula = lights.indexFormula;
    choices.indexTolerance = lights.indexTolerance;
    choices.pairing = std::get<std::optional<Pairing>>(pairing);
    choices.condition = std::get<CxfReadingChoice>(reading).condition;
    if (const auto value = options.value("--tolerance")) {
        const auto tolerance = toleranceFromText(*value);
        if (!tolerance)
            return notATolerance(*value);
        choices.tolerance = *tolerance;
    } else {
        // Each formula has its own tolerance preference, so choices.formula must be set before
        // this line. An explicit --tolerance goes through toleranceFromText instead and is refused
        // when it does not parse.
        choices.tolerance = defaults.floatForKey(toleranceKeyOfDifferenceFormula(choices.formula));
    }
    return choices;
}

// Reads a document and stores it as a standard under a name. The options, the document, the chosen
// patch and the hash are all settled before the database is opened, so a mistake in any of them
// leaves the database untouched. What is reported at the end is the standard as the store returned
// it.
int addStandard(const Arguments& options, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    const QString command = QStringLiteral("standard add");
    if (options.files.size() != 2) {
        err << usageError(command, tr("expected a NAME and a DOCUMENT, got %1 arguments").arg(options.files.size()));
        return kExitUnusable;
    }
    const QString& name = options.files[0];
    const QString& path = options.files[1];
    // The document is read here and its path is hashed and stored further down, which needs a real
    // file; standard input is therefore turned away.
    if (name.trimmed().isEmpty() || path == kStandardInput) {
        err << usageError(command, name.trimmed().isEmpty() ? tr("a standard needs a name")
                                                            : tr("a standard is read from a file, not standard input"));
        return kExitUnusable;
    }
    const auto chosen = standardChoicesOf(options, defaults);
    if (const auto* message = std::get_if<QString>(&chosen)) {
        err << usageError(command, *message);
        return kExitUnusable;
    }
    const StandardChoices& choices = std::get<StandardChoices>(chosen);
    // The document is read under the choices the standard will be judged by, so the patches that
    // are stored belong to its primary illuminant and its condition.
    const auto documents = readDocuments({path}, {choices.primary(), choices.condition}, err);
    if (!documents)
        return kExitUnusable;
    const Document& document = documents->front();
    const auto patch = choosePatch(document, options.value("--patch"));
    if (const auto* message = std::get_if<QString>(&patch)) {
        err << "labmatch: " << *message << '\n';
        return kExitUnusable;
    }
    const auto sha = sha256OfFile(path);
    // The result is told apart by index: 0 is the digest, 1 the message.
    if (sha.index() == 1) {
        err << "labmatch: " << std::get<1>(sha) << '\n';
        return kExitUnusable;
    }
    const auto database = databaseOf(options, defaults, err);
    if (!database)
        return kExitUnusable;
    Standard standard;
    standard.name = name;
    standard.documentName = path;
    standard.documentSha256 = std::get<0>(sha);
    standard.label = document.content.name;
    standard.form = document.content.form;
    standard.documentCondition = document.content.condition;
    // The option's own text is kept, so a standard added without --patch has no chosen patch and
    // shows null in JSON.
    standard.chosenPatch = options.value("--patch");
    standard.origin = document.content.origin;
    standard.choices = choices;
    standard.patches = storedPatchesOf(document.content, std::get<PatchChoice>(patch));
    StandardsStore store(*database);
    // Without --replace the store is told to refuse a name that is already there.
    const auto added = valueOrSay(store.addStandard(standard, options.has("--replace")
                                                                  ? StandardsStore::Existing::Replace
                                                                  : StandardsStore::Existing::Refuse),
                                  err);
    if (!added)
        return kExitUnusable;
    if (options.has("--json")) {
        JsonStream json(out);
        writeStandardJson(json, *added, false);
    } else {
        // The id comes from `added`, not from `standard`, which was filled in here without one.
        out << tr("Standard “%1” stored (version %2): %3 patches from %4")
                   .arg(added->name)
                   .arg(added->id)
                   .arg(added->patches.size())
                   .arg(displayedPath(path))
            << '\n';
    }
    return kExitMatch;
}

// Lists every standard the store returns, one line each with tabs between name, patch count,
// choices and document. An empty database is no error: the text form prints nothing, the JSON form
// an empty array, and the status is kExitMatch.
int listStandards(const Arguments& options, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    if (!options.files.isEmpty()) {
        err << usageError(QStringLiteral("standard list"), tr("takes no arguments; '%1' is one").arg(options.files[0]));
        return kExitUnusable;
    }
    const auto database = databaseOf(options, defaults, err);
    if (!database)
        return kExitUnusable;
    const auto standards = valueOrSay(StandardsStore(*database).standards(), err);
    if (!standards)
        return kExitUnusable;
    if (options.has("--json")) {
        JsonStream json(out);
        json.beginArray();
        for (const Standard& standard : *standards)
            writeStandardJson(json, standard, false);
        json.endArray();
        return kExitMatch;
    }
    for (const Standard& standard : *standards)
        out << standard.name << '\t' << tr("%1 patches").arg(standard.patches.size()) << '\t'
            << choicesLine(standard.choices) << '\t' << displayedPath(standard.documentName) << '\n';
    return kExitMatch;
}

// Shows one standard with its patches, in text or JSON. The number of names is checked before the
// database is opened.
int showStandard(const Arguments& options, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    if (options.files.size() != 1) {
        err << usageError(QStringLiteral("standard show"), tr("expected one NAME, got %1").arg(options.files.size()));
        return kExitUnusable;
    }
    const auto database = databaseOf(options, defaults, err);
    if (!database)
        return kExitUnusable;
    // The store is a temporary that lasts only for this call; the standard comes back by value and
    // does not depend on it.
    const auto standard = currentStandard(StandardsStore(*database), options.files[0], err);
    if (!standard)
        return kExitUnusable;
    if (options.has("--json")) {
        JsonStream json(out);
        writeStandardJson(json, *standard, true);
    } else {
        printStandardText(out, *standard);
    }
    return kExitMatch;
}

// Removes a standard by name. Its trials stay unless --with-trials is given, and `trials` can
// still list them by that name afterwards.
int removeStandard(const Arguments& options, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    if (options.files.size() != 1) {
        err << usageError(QStringLiteral("standard remove"), tr("expected one NAME, got %1").arg(options.files.size()));
        return kExitUnusable;
    }
    const QString& name = options.files[0];
    const auto database = databaseOf(options, defaults, err);
    if (!database)
        return kExitUnusable;
    const bool withTrials = options.has("--with-trials");
    // Two answers are nested here: an empty optional means the store failed and valueOrSay has
    // said why, while a false inside it means no standard has that name.
    const auto removed = valueOrSay(StandardsStore(*database).removeStandard(
                                        name, withTrials ? StandardsStore::Trials::Remove : StandardsStore::Trials::Keep),
                                    err);
    if (!removed)
        return kExitUnusable;
    if (!*removed) {
        err << tr("labmatch: no standard “%1”; labmatch standard list shows them").arg(name) << '\n';
        return kExitUnusable;
    }
    if (options.has("--json")) {
        JsonStream json(out);
        json.beginObject();
        json.field(QLatin1StringView("removed"), QStringView(name));
        // Repeats what was asked for, not whether there were trials to remove: it is true with
        // --with-trials even for a standard that had none.
        json.field(QLatin1StringView("trials_removed"), withTrials);
        json.endObject();
    } else {
        out << (withTrials ? tr("Standard “%1” removed with its trials") : tr("Standard “%1” removed; its trials are kept"))
                   .arg(name)
            << '\n';
    }
    return kExitMatch;
}

// Standard input read whole into a file of its own, so that it is hashed and
// read as a file is; none after saying why it cannot be.
std::unique_ptr<QTemporaryFile> standardInputAsFile(QTextStream& err)
{
    // QTemporaryFile replaces the XXXXXX with characters that make the name unique, and deletes
    // the file when the object is destroyed. The caller must hold the pointer for as long as the
    // file is needed.
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/labmatch-sample-XXXXXX"));
    QFile input;
    if (!file->open() || !input.open(stdin, QIODevice::ReadOnly)) {
        err << tr("labmatch: standard input cannot be kept to be read: %1").arg(file->errorString()) << '\n';
        return nullptr;
    }
    // Copies in pieces of up to 65536 bytes, so the size of the input need not be known. A write
    // shorter than its piece, on a full disk for instance, stops the copy instead of leaving a
    // truncated sample to be judged.
    for (QByteArray chunk; !(chunk = input.read(1 << 16)).isEmpty();)
        if (file->write(chunk) != chunk.size()) {
            err << tr("labmatch: standard input cannot be kept to be read: %1").arg(file->errorString()) << '\n';
            return nullptr;
        }
    // The file is opened again by name to be read and hashed. Bytes still in this object's buffer
    // would be absent from both without the flush.
    file->flush();
    return file;
}

// A test stops check here, its trials written and not committed: the file
// named by the variable tells it is there.
void pauseForATestWhenAsked()
{
    // With the variable unset or empty this returns at once, so a normal run does not wait.
    const QByteArray marker = qgetenv("LABMATCH_TEST_PAUSE_BEFORE_COMMIT");
    if (marker.isEmpty())
        return;
    // Opening for writing creates the file, and its existence is the whole signal; nothing is
    // written into it.
    QFile file(QFile::decodeName(marker));
    if (file.open(QIODevice::WriteOnly))
        file.close();
    // A minute in which the test can act on the waiting process. If it does nothing, the function
    // returns and recording carries on.
    QThread::sleep(60);
}

std::variant<QDateTime, QString> timeOfOption(const QString& text, bool until)
{
    // A plain date stands for midnight UTC. For --since 2027-01-31 that is the start of the day;
    // for --until it is 2027-02-01 at 00:00, so the whole of the 31st counts.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return QDateTime(until ? date.addDays(1) : date, QTime(0, 0), Qt::UTC);
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return tr("“%1” is no date (2027-01-31) or time (2027-01-31T14:30:00Z)").arg(text);
    if (time.timeSpec() == Qt::LocalTime && !text.contains('+') && !text.endsWith('Z') &&
        text.indexOf('-', 10) < 0)
        time.setTimeSpec(Qt::UTC);
    // --until a time includes that time.
    return until ? time.addMSecs(1) : time;
}

// The shortest text that reads back as the same double.
QString number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

} // namespace

// Runs the action named by the first word. Each row of the table ties a name to the options it
// takes and the function that does the work; the remaining words are parsed with those options, so
// an option of one action can be refused by another. A new action needs only a row here and its
// name in the messages below.
int standard(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    const QString action = arguments.value(0);
    const std::pair<const char*, std::pair<const CommandOptions*, int (*)(const Arguments&, QTextStream&, QTextStream&,
                                                                         const UserDefaults&)>>
        actions[] = {{"add", {&kStandardAddOptions, addStandard}},
                     {"list", {&kStandardListOptions, listStandards}},
                     {"show", {&kStandardListOptions, showStandard}},
                     {"remove", {&kStandardRemoveOptions, removeStandard}}};
    for (const auto& [name, run] : actions)
        if (action == QLatin1String(name)) {
            const auto parsed = argumentsOrExit(QStringLiteral("standard"), arguments.mid(1), *run.first, out, err);
            if (const int* status = std::get_if<int>(&parsed))
                return *status;
            return run.second(std::get<Arguments>(parsed), out, err, defaults);
        }
    // No action matched, so the words are parsed with no options of their own. argumentsOrExit may
    // end the command with its own status first; only then is the missing or unknown action
    // reported.
    const auto parsed = argumentsOrExit(QStringLiteral("standard"), arguments, {}, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    err << usageError(QStringLiteral("standard"), action.isEmpty()
                                                     ? tr("expected add, list, show or remove")
                                                     : tr("unknown action '%1'; expected add, list, show or remove")
                                                           .arg(action));
    return kExitUnusable;
}

// Judges one or more samples by a stored standard, prints each comparison and records one trial
// per sample. Everything that can be refused is tried first: the database, the name, write access,
// then all the samples and their hashes. One unreadable sample thus stops the command before
// anything is printed to out or recorded.
int check(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    const QString command = QStringLiteral("check");
    const auto parsed = argumentsOrExit(command, arguments, kCheckOptions, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const Arguments& options = std::get<Arguments>(parsed);
    if (options.files.size() < 2) {
        err << usageError(command, tr("expected a standard's NAME and a SAMPLE or more"));
        return kExitUnusable;
    }
    const auto database = databaseOf(options, defaults, err);
    if (!database)
        return kExitUnusable;
    StandardsStore store(*database);
    const auto standard = currentStandard(store, options.files[0], err);
    if (!standard)
        return kExitUnusable;
    if (refusesTrials(*database, err))
        return kExitUnusable;

    QStringList samples = options.files.mid(1);
    std::unique_ptr<QTemporaryFile> input;
    // The position is remembered because the name is swapped for the temporary file here and put
    // back after hashing.
    const qsizetype fromInput = samples.indexOf(kStandardInput);
    if (fromInput >= 0) {
        // Standard input can be read through only once, so a second mention would find nothing
        // left.
        if (samples.count(kStandardInput) > 1) {
            err << tr("labmatch: standard input (-) holds one document; it is named more than once\n");
            return kExitUnusable;
        }
        // `input` is declared outside this block so that the temporary file outlives the reading
        // and hashing below.
        if (!(input = standardInputAsFile(err)))
            return kExitUnusable;
        samples[fromInput] = input->fileName();
    }
    const StandardChoices& choices = standard->choices;
    const ComparisonChoices comparison = comparisonChoicesOf(choices);
    // The samples are read under the choices kept with the standard, not under today's
    // preferences, so a later change of preference does not alter how it judges.
    auto documents = readDocuments(samples, comparison.reading, err);
    if (!documents)
        return kExitUnusable;
    QList<QString> hashes;
    // Hashing has to come before the path is put back below, while document.path still names the
    // temporary file. The hashes are in the order of the documents, and the main loop pairs the
    // two by index.
    for (const Document& document : *documents) {
        const auto sha = sha256OfFile(document.path);
        if (sha.index() == 1) {
            err << "labmatch: " << std::get<1>(sha) << '\n';
            return kExitUnusable;
        }
        hashes << std::get<0>(sha);
    }
    // From here on the sample goes by the name the user typed, in the trial as well as in the
    // messages; the temporary name would mean nothing once the file is gone.
    if (fromInput >= 0)
        (*documents)[fromInput].path = kStandardInput;

    // The reference is rebuilt from what the database holds, so the original document need not
    // exist any more.
    const Document reference{standard->documentName, documentOfStandard(*standard)};
    const SecondaryChoice secondary = secondaryChoiceOf(choices);
    const bool json = options.has("--json");
    const bool several = documents->size() > 1;
    // Several samples make a JSON array, with the brackets and commas written by hand around what
    // printEach writes for each. A single sample is printed without the brackets, so a reader must
    // expect both shapes.
    if (json && several)
        out << "[\n";
    QList<Trial> trials;
    bool allPass = true;
    // Taken once, so that all trials of one run carry the same time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (qsizetype i = 0; i < documents->size(); ++i) {
        const Document& sample = (*documents)[i];
        if (json && i > 0)
            out << ",\n";
        CheckedSample checked = checkSample(*standard, reference, sample, hashes[i], now);
        printEach(out, err, json ? TableForm::Json : TableForm::Text, checked.batch, secondary, sample.content, false);
        // A failing sample does not end the loop: the rest are still compared, printed and
        // recorded, and only the exit status remembers the failure.
        allPass = allPass && checked.passes;
        checked.trial.operatorName = options.value("--operator").value_or(QString());
        checked.trial.note = options.value("--note").value_or(QString());
        trials << std::move(checked.trial);
    }
    if (json && several)
        out << "]\n";
    // The tables are sent out before recording starts, so they are there even when the store then
    // fails and the status is kExitUnusable.
    out.flush();
    // All trials go to the store in one call, with the test's pause as the step it can run in
    // between.
    const auto ids = valueOrSay(store.recordTrials(trials, pauseForATestWhenAsked), err);
    if (!ids)
        return kExitUnusable;
    // The ids are matched to the documents by index, in the order the trials were added. They go
    // to err, which keeps the JSON on out parseable.
    for (qsizetype i = 0; i < ids->size(); ++i)
        err << tr("labmatch: trial %1 recorded: %2").arg((*ids)[i]).arg(displayedPath((*documents)[i].path)) << '\n';
    return allPass ? kExitMatch : kExitMismatch;
}

// Lists the trials recorded under a standard's name, as a text table, JSON or CSV, optionally
// between two times. Failed trials do not affect the status: a listing that succeeds returns
// kExitMatch.
int trials(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    const QString command = QStringLiteral("trials");
    const auto parsed = argumentsOrExit(command, arguments, kTrialsOptions, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const Arguments& options = std::get<Arguments>(parsed);
    // The first mistake found is kept and the later checks are passed over, so that one usage
    // error is reported and the database is not opened for it.
    QString misuse;
    if (options.files.size() != 1)
        misuse = tr("expected one standard's NAME, got %1").arg(options.files.size());
    else if (options.has("--json") && options.has("--csv"))
        misuse = notBoth("--json", "--csv");
    std::optional<QDateTime> since, until;
    // Both bounds go through the same steps, each option paired with the variable it fills.
    // Comparing the address with &until tells timeOfOption which end it is reading. A bound that
    // is not given stays empty.
    for (auto [name, bound] : {std::pair{"--since", &since}, std::pair{"--until", &until}})
        if (const auto text = options.value(name); text && misuse.isEmpty()) {
            const auto time = timeOfOption(*text, bound == &until);
            if (const auto* message = std::get_if<QString>(&time))
                misuse = QStringLiteral("%1: %2").arg(QLatin1String(name), *message);
            else
                *bound = std::get<QDateTime>(time);
        }
    if (!misuse.isEmpty()) {
        err << usageError(command, misuse);
        return kExitUnusable;
    }
    const auto database = databaseOf(options, defaults, err);
    if (!database)
        return kExitUnusable;
    StandardsStore store(*database);
    const QString& name = options.files[0];
    // The trials are asked for by name without looking up the standard first, because they may
    // have outlived it.
    const auto rows = valueOrSay(store.trials(name, since, until), err);
    if (!rows)
        return kExitUnusable;
    // No rows and no bounds can mean a standard not yet checked or a name that never existed, and
    // only the lookup tells which. With a bound given, an empty result is taken as it is, without
    // a lookup, and printed as an empty table.
    if (rows->isEmpty() && !since && !until) {
        const auto known = valueOrSay(store.standard(name), err);
        if (!known)
            return kExitUnusable;
        if (!*known) {
            err << tr("labmatch: no standard “%1” and no trials of one; labmatch standard list shows them").arg(name)
                << '\n';
            return kExitUnusable;
        }
    }
    if (options.has("--json")) {
        JsonStream json(out);
        json.beginArray();
        for (const TrialRow& row : *rows) {
            json.beginObject();
            json.field(QLatin1StringView("id"), qint64(row.id));
            json.field(QLatin1StringView("measured"), QStringView(storedTime(row.measured)));
            json.field(QLatin1StringView("verdict"), row.passes ? "pass" : "fail");
            json.field(QLatin1StringView("patches"), qint64(row.patches));
            json.field(QLatin1StringView("passed"), qint64(row.passed));
            json.field(QLatin1StringView("failed"), qint64(row.failed));
            json.field(QLatin1StringView("mean_delta_e"), row.meanDeltaE);
            json.field(QLatin1StringView("largest_delta_e"), row.largestDeltaE);
            json.field(QLatin1StringView("tolerance"), double(row.tolerance));
            // Taken from the row, since trials of one name may have been judged by different
            // versions of the standard.
            json.field(QLatin1StringView("standard_version"), qint64(row.standardId));
            json.field(QLatin1StringView("sample"), QStringView(pathWithReplacements(row.samplePath)));
            json.endObject();
        }
        json.endArray();
    } else if (options.has("--csv")) {
        // The columns are in the order the loop below appends them; a change to one needs the same
        // change in the other.
        out << "id,measured,verdict,patches,passed,failed,mean_delta_e,largest_delta_e,tolerance,standard_version,"
               "sample\r\n";
        // A line at a time into one buffer: QTextStream's own number
        // formatting, and a string made anew for each field, are slow.
        QString line, figure;
        line.reserve(256);
        // Appends an integer and the comma after it. The time and the verdict are appended by
        // hand, with their commas inside the verdict's text.
        const auto field = [&line, &figure](auto value) {
            line += figure.setNum(value);
            line += u',';
        };
        for (const TrialRow& row : *rows) {
            line.clear();
            field(row.id);
            line += storedTime(row.measured);
            line += row.passes ? QLatin1StringView(",pass,") : QLatin1StringView(",fail,");
            // The casts give the three counts one type, which a braced list in a range-for needs.
            // The same holds for double in the next loop.
            for (const qint64 count : {qint64(row.patches), qint64(row.passed), qint64(row.failed)})
                field(count);
            for (const double value : {row.meanDeltaE, row.largestDeltaE, double(row.tolerance)}) {
                // Written with as many digits as it takes to read the same double back, whereas
                // the text table rounds to four decimals.
                line += number(value);
                line += u',';
            }
            field(row.standardId);
            // The path can hold any text, commas and quotes included, so it goes through csvField.
            // It is the last column and takes no comma after it.
            line += csvField(pathWithReplacements(row.samplePath));
            line += QLatin1StringView("\r\n");
            out << line;
        }
    } else {
        out << tr("    ID  Measured (UTC)            Result  Patches  Failed   Mean ΔE  Largest ΔE  Sample") << '\n';
        // The widths follow the headings above: an id of 42 takes six columns, and a mean of 1.25
        // is printed as 1.2500 in eight. The path comes last because its length varies.
        for (const TrialRow& row : *rows)
            out << QString::asprintf("%6lld  ", qlonglong(row.id)) << storedTime(row.measured) << "  "
                << (row.passes ? tr("pass  ") : tr("fail  "))
                << QString::asprintf("%7lld  %6lld  %8.4f  %10.4f  ", qlonglong(row.patches), qlonglong(row.failed),
                                     row.meanDeltaE, row.largestDeltaE)
                << displayedPath(row.samplePath) << '\n';
    }
    return kExitMatch;
}

} // namespace cli

/*
 * Turns the words typed after a command into checked choices and loaded documents. argumentsOrExit
 * parses them against the command's table of options, and the functions that follow it turn the
 * option texts into illuminants, formulas, pairings and patches, some falling back on the stored
 * preferences. Most failures travel as the QString side of a variant, a message for the caller to
 * print; argumentsOrExit and readDocuments write theirs to the error stream themselves.
 * readDocuments is the one place that starts threads, and it joins them before it looks at the
 * results.
 */
#include "cli/Arguments.h"

#include "cli/Commands.h"
#include "cli/Usage.h"
#include "comparison/ChosenPreferences.h"
#include "comparison/PreferenceDefaults.h"
#include "comparison/Tolerance.h"
#include "documents/DocumentOpener.h"
#include "documents/IlluminantObserverText.h"
#include "platform/NativePaths.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace cli {

namespace {

// The document's patches, or a message for standard error. "-" is standard
// input; a FIFO (or what a shell's <(…) gives) is read as a file is.
std::variant<Document, QString> readDocument(const QString& path, const CxfReadingChoice& choice)
{
    CxfReading reading = path == kStandardInput ? readCXFDocumentFromStandardInput(choice)
                                                : readCXFDocumentAtPath(path, {}, choice, StreamsRead::Yes);
    if (auto* document = std::get_if<CxfDocument>(&reading))
        return Document{path, std::move(*document)};
    const CxfRefusal& refusal = std::get<CxfRefusal>(reading);
    const QString shown = displayedPath(path);
    // The fullest explanation wins: the alert's title and text, then the log line, and the plain
    // "no colors" only when the refusal carries neither.
    if (!refusal.alertTitle.isEmpty())
        return QStringLiteral("%1: %2 %3").arg(shown, refusal.alertTitle, refusal.alertMessage);
    if (!refusal.logLine.isEmpty())
        return QStringLiteral("%1: %2").arg(shown, refusal.logLine);
    return tr("%1: the document holds no colors").arg(shown);
}

// The option's value, or the preference's; a stored value that reads as none
// counts as the default, said once.
template <typename T, typename Read>
std::variant<T, QString> chosen(const Arguments& options, const char* option, const char* what, const QString& accepted,
                                const UserDefaults& defaults, const QString& key, Read read)
{
    // A typed option settles the matter: if it cannot be read the result is an error, never a
    // quiet fall back on the preference.
    if (const auto typed = options.value(QLatin1String(option))) {
        if (const std::optional<T> value = read(*typed))
            return *value;
        return notAccepted(what, *typed, accepted);
    }
    return storedChoice<T>(defaults, key, read);
}

// A lone "-" is an operand, since it names standard input, and so is an empty argument. Anything
// longer with a leading dash counts as an option, "-5" and "--" included.
bool isOption(const QString& argument)
{
    return argument.size() > 1 && argument.startsWith('-');
}

// The long option a short one stands for; any other argument as it is.
QString longFormOf(const QString& typed, const QStringList& valued)
{
    if (typed == QLatin1String("-h"))
        return QStringLiteral("--help");
    // Only commands that take --output know -o; elsewhere it stays as typed and is refused under
    // that name. The match is exact, so "-ofile" is not split into option and value.
    if (typed == QLatin1String("-o") && valued.contains(QLatin1String("--output")))
        return QStringLiteral("--output");
    return typed;
}

} // namespace

// Goes through the arguments once, left to right, and stops at the first fault or --help. Flags
// and values are stored under their long names, operands in the order typed.
std::variant<Arguments, QString> parseArguments(const QStringList& arguments, const QStringList& flags,
                                                const QStringList& valued, OptionsEnd end)
{
    Arguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& typed = arguments[i];
        if (optionsEnded || !isOption(typed)) {
            parsed.files << typed;
            // With AtFirstOperand everything after the first operand is an operand too, dashes or
            // not: "add --replace" gives the two files "add" and "--replace", left for a later
            // parse.
            optionsEnded = optionsEnded || end == OptionsEnd::AtFirstOperand;
            continue;
        }
        // The first "--" is dropped and ends the options; a second one is then an ordinary
        // operand.
        if (typed == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const QString argument = longFormOf(typed, valued);
        // Without an equals sign the index is -1, and left(-1) returns the whole argument. Only
        // the first sign splits, so "--note=a=b" gives the name "--note" and the value "a=b".
        const qsizetype equals = argument.indexOf('=');
        const QString name = argument.left(equals);
        const bool isHelp = name == QLatin1String("--help");
        if (isHelp || flags.contains(name)) {
            if (equals >= 0)
                return tr("option '%1' takes no value").arg(name);
            // Help discards whatever was parsed and leaves the rest unread: "--help --bogus" shows
            // the help, while "--bogus --help" reports the unknown option.
            if (isHelp)
                return Arguments{{name}, {}, {}};
            parsed.flags.insert(name);
        } else if (valued.contains(name)) {
            if (equals < 0 && i + 1 == arguments.size())
                return tr("option '%1' needs a value").arg(name);
            // The next argument is taken as the value whatever it looks like, so "--note --each"
            // stores "--each" as the note; ++i keeps it from being parsed again. "--note=" stores
            // an empty value.
            parsed.values.insert(name, equals < 0 ? arguments[++i] : argument.mid(equals + 1));
        } else {
            return tr("unknown option '%1'").arg(name);
        }
    }
    return parsed;
}

// Gives all the documents in the order of the paths, or nothing if even one is unusable; each
// unusable one gets its own line on the error stream first.
std::optional<QList<Document>> readDocuments(const QStringList& paths, const CxfReadingChoice& choice,
                                             QTextStream& err)
{
    // Standard input can be read through only once, so a second "-" is refused before any reading
    // starts.
    if (paths.count(kStandardInput) > 1) {
        err << tr("labmatch: standard input (-) holds one document; it is named more than once\n");
        return std::nullopt;
    }
    // Read at once, a thread to each up to the cores there are: the two
    // documents of a comparison take the time of the longer. What is told of
    // them keeps their order.
    std::vector<std::optional<std::variant<Document, QString>>> reads(std::size_t(paths.size()));
    // The atomic increment hands each index to exactly one thread. The vector has its full size
    // from the start, so the threads write to separate slots and need no lock.
    std::atomic<std::size_t> next{0};
    const auto readNext = [&] {
        for (std::size_t i; (i = next++) < reads.size();)
            reads[i] = readDocument(paths[qsizetype(i)], choice);
    };
    {
        // The calling thread reads as well, hence helpers from k = 1: two paths on eight cores
        // give min(2, 8) = 2, one helper and the caller. Should hardware_concurrency() report 0,
        // no helper starts and the caller reads everything.
        const std::size_t threads = std::min<std::size_t>(reads.size(), std::thread::hardware_concurrency());
        // The jthreads join when this block ends, so every slot is filled before the loop below
        // dereferences it.
        std::vector<std::jthread> helpers;
        try {
            for (std::size_t k = 1; k < threads; ++k)
                helpers.emplace_back(readNext);
        } catch (const std::system_error&) {
            // No thread to be had: the threads there are read the rest.
        }
        readNext();
    }
    QList<Document> documents;
    bool unusable = false;
    // The messages are written here, on one thread, so that lines from different documents cannot
    // mix on the stream.
    for (auto& read : reads) {
        if (const auto* message = std::get_if<QString>(&*read)) {
            err << "labmatch: " << *message << '\n';
            unusable = true;
        } else {
            documents << std::get<Document>(std::move(*read));
        }
    }
    if (unusable)
        return std::nullopt;
    return documents;
}

// This text is only shown in messages; differenceFormulaFromText decides what is accepted, so a
// new formula has to be added in both places.
const QString kAcceptedFormulas = QStringLiteral("cmc, cmc:L:C, de00, de00:KL:KC:KH, de94, de94t, de76");
// In each of these tables the first list holds the flags, which refuse a value, and the second the
// options that need one. A name in neither is reported as unknown.
const CommandOptions kCompareOptions{{"--json", "--csv", "--cgats", "--each", "--strict"},
                                     {"--tolerance", "--reference-patch", "--sample-patch", "--metric", "--illuminant",
                                      "--observer", "--condition", "--pairing", "--illuminants", "--mi-metric",
                                      "--mi-tolerance"}};
// Of these tables this alone lists --output, so only here does -o work.
const CommandOptions kReportOptions{{"--strict"},
                                    {"--pairing", "--output", "--tolerance", "--reference-patch", "--sample-patch",
                                     "--metric", "--illuminant", "--observer", "--condition", "--title", "--job",
                                     "--customer", "--operator", "--note", "--language", "--illuminants",
                                     "--mi-metric", "--mi-tolerance", "--indices", "--trial", "--standard",
                                     "--database"}};
// --metric only to refuse it with a word of why.
const CommandOptions kListOptions{{"--json", "--cgats"},
                                  {"--illuminant", "--observer", "--condition", "--metric", "--indices"}};

const CommandOptions kStandardAddOptions{{"--replace", "--json"},
                                         {"--database", "--patch", "--tolerance", "--metric", "--illuminant",
                                          "--observer", "--condition", "--illuminants", "--mi-metric", "--mi-tolerance",
                                          "--pairing"}};
const CommandOptions kStandardListOptions{{"--json"}, {"--database"}};
const CommandOptions kStandardRemoveOptions{{"--with-trials", "--json"}, {"--database"}};
// --metric, --tolerance and the illuminant options are not listed, so a check refuses them as
// unknown.
const CommandOptions kCheckOptions{{"--json"}, {"--database", "--operator", "--note"}};
const CommandOptions kTrialsOptions{{"--json", "--csv"}, {"--database", "--since", "--until"}};
const CommandOptions kWatchOptions{{"--once"}, {"--standard", "--report-dir", "--database", "--operator"}};

// An int means the command is over, and the caller should exit with it: kExitUnusable after a
// usage error on err, kExitMatch after the help on out. The command must be one that helpOf knows,
// because its result is dereferenced unchecked.
std::variant<Arguments, int> argumentsOrExit(const QString& command, const QStringList& arguments,
                                             const CommandOptions& options, QTextStream& out, QTextStream& err,
                                             OptionsEnd end)
{
    auto parsed = parseArguments(arguments, options.flags, options.valued, end);
    if (const auto* message = std::get_if<QString>(&parsed)) {
        err << usageError(command, *message);
        return kExitUnusable;
    }
    if (std::get<Arguments>(parsed).has("--help")) {
        out << *helpOf(command);
        return kExitMatch;
    }
    return std::get<Arguments>(std::move(parsed));
}

const QString kAcceptedIlluminants = QStringLiteral("D50, D65, D55, D75, A, C, F1 … F12");
const QString kAcceptedObservers = QStringLiteral("2, 10");

QString notBoth(const char* one, const char* other)
{
    return tr("%1 or %2, not both").arg(QLatin1String(one), QLatin1String(other));
}

// Expected 2 and count 3 read "expected two documents, got three"; expected 1 and count 0 read
// "expected one document, got none". From 4 on the number is written in digits. Neither count may
// be negative, as it indexes the array of words.
QString notTheDocuments(qsizetype expected, qsizetype count)
{
    // In words, the few a slip gives.
    const auto words = [](qsizetype n) {
        const QString few[] = {tr("none"), tr("one"), tr("two"), tr("three")};
        return n < qsizetype(std::size(few)) ? few[n] : QString::number(n);
    };
    // The singular is a sentence of its own with one placeholder fewer, which is why the two cases
    // pass different arguments below.
    const QString wanted = expected == 1 ? tr("expected one document, got %1") : tr("expected %1 documents, got %2");
    return expected == 1 ? wanted.arg(words(count)) : wanted.arg(words(expected), words(count));
}

QString notAccepted(const char* what, const QString& value, const QString& accepted)
{
    // The three texts go in through one arg() call, which replaces in a single pass; with chained
    // calls a "%3" typed in the value would itself be replaced.
    return tr("unknown %1 “%2”; accepted: %3").arg(QLatin1String(what), value, accepted);
}

QString notATolerance(const QString& text)
{
    return tr("the tolerance “%1” is not a finite number of 0 or more").arg(text);
}

// Illuminant and observer are settled separately, so one may be typed and the other come from the
// preferences. --illuminants is not looked at here; its primary comes from secondaryChoiceOf.
std::variant<CxfReadingChoice, QString> readingChoiceOf(const Arguments& options, const UserDefaults& defaults)
{
    auto illuminant = chosen<Illuminant>(options, "--illuminant", "illuminant", kAcceptedIlluminants, defaults,
                                         PrefKey_illuminant, illuminantFromText);
    if (auto* message = std::get_if<QString>(&illuminant))
        return *message;
    auto observer = chosen<Observer>(options, "--observer", "observer", kAcceptedObservers, defaults,
                                     PrefKey_observer, observerFromText);
    if (auto* message = std::get_if<QString>(&observer))
        return *message;
    const QString condition = options.value("--condition").value_or(QString());
    // No --condition leaves the text empty, which stands for no condition named. A typed but blank
    // one is refused, as it would otherwise pass for the same thing.
    if (options.value("--condition") && condition.trimmed().isEmpty())
        return tr("--condition needs the name or mode (M0 … M3) of a measurement condition");
    return CxfReadingChoice{{std::get<Illuminant>(illuminant), std::get<Observer>(observer)}, condition};
}

// There are three outcomes: a message, an empty optional when --illuminants was not typed, and
// otherwise the list in the order typed.
std::variant<std::optional<QList<IlluminantObserver>>, QString> illuminantsOf(const Arguments& options)
{
    const auto given = options.value("--illuminants");
    if (!given)
        return std::optional<QList<IlluminantObserver>>();
    if (options.value("--illuminant") || options.value("--observer"))
        return tr("--illuminants names the primary illuminant first; it takes no --illuminant or --observer");
    auto lights = illuminantObserversFromText(*given);
    if (const auto* fault = std::get_if<IlluminantListFault>(&lights))
        return fault->repeated
                   ? tr("--illuminants names %1 twice").arg(fault->item)
                   : tr("--illuminants takes ILLUMINANT/OBSERVER, such as D65/10,A/10,F11/10; “%1” is none").arg(fault->item);
    return std::optional(std::get<QList<IlluminantObserver>>(std::move(lights)));
}

std::variant<DifferenceFormula, QString> formulaOf(const Arguments& options, const UserDefaults& defaults)
{
    return chosen<DifferenceFormula>(options, "--metric", "metric", kAcceptedFormulas, defaults,
                                     PrefKey_delta_E_formula, differenceFormulaFromText);
}

// No preference is consulted here: an empty optional tells the caller that no pairing was typed.
std::variant<std::optional<Pairing>, QString> pairingOf(const Arguments& options)
{
    const auto value = options.value("--pairing");
    if (!value)
        return std::optional<Pairing>();
    if (const std::optional<Pairing> pairing = pairingFromText(*value))
        return pairing;
    return notAccepted("pairing", *value, QStringLiteral("name, order, reference"));
}

std::variant<SecondaryChoice, QString> secondaryChoiceOf(const Arguments& options)
{
    const auto lights = illuminantsOf(options);
    if (const auto* message = std::get_if<QString>(&lights))
        return *message;
    const auto& given = std::get<std::optional<QList<IlluminantObserver>>>(lights);
    const auto indexMetric = options.value("--mi-metric");
    const auto indexTolerance = options.value("--mi-tolerance");
    // Without --illuminants there is no index to judge, so its metric or tolerance alone is an
    // error rather than silently ignored.
    if (!given && (indexMetric || indexTolerance))
        return tr("--mi-metric and --mi-tolerance judge the metamerism index of --illuminants");
    SecondaryChoice choice;
    if (given) {
        // The first item is the primary and the rest are secondaries: D65/10,A/10,F11/10 gives
        // D65/10 and the list A/10, F11/10. A single item leaves the secondaries empty. front()
        // relies on the parsed list holding at least one item.
        choice.primary = given->front();
        choice.secondaries = given->mid(1);
    }
    if (indexMetric) {
        const auto formula = differenceFormulaFromText(*indexMetric);
        if (!formula)
            return notAccepted("metric", *indexMetric, kAcceptedFormulas);
        // When --mi-metric is not typed, indexFormula keeps the value SecondaryChoice starts with.
        choice.indexFormula = *formula;
    }
    if (indexTolerance) {
        choice.indexTolerance = toleranceFromText(*indexTolerance);
        if (!choice.indexTolerance)
            return notATolerance(*indexTolerance);
    }
    return choice;
}

// No option is not an error: it gives a default PatchChoice. Only a typed patch that the document
// does not hold gives a message.
std::variant<PatchChoice, QString> choosePatch(const Document& document, const std::optional<QString>& option)
{
    if (!option)
        return PatchChoice();
    if (const auto patch = findPatch(document.content, *option))
        return PatchChoice(*patch);
    return tr("%1: no patch “%2”; labmatch list %1 shows the patches").arg(displayedPath(document.path), *option);
}

} // namespace cli

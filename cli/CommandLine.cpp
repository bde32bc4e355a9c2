#include "cli/CommandLine.h"

#include "comparison/BatchComparison.h"
#include "comparison/TableWriters.h"
#include "documents/CgatsWriting.h"
#include "comparison/ColorComparison.h"
#include "comparison/ComparisonReport.h"
#include "comparison/ComparisonTexts.h"
#include "documents/CxfImport.h"
#include "documents/CxfOtherForms.h"
#include "comparison/DifferenceFormula.h"
#include "documents/DocumentOpener.h"
#include "documents/IlluminantObserverText.h"
#include "comparison/ChosenPreferences.h"
#include "comparison/PreferenceDefaults.h"
#include "comparison/Tolerance.h"
#include "Common/Levenshtein.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr int kExitMatch = 0;
constexpr int kExitMismatch = 1;
constexpr int kExitUnusable = 2;

QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

QString usage()
{
    return tr("Usage: labmatch compare [--json] [--tolerance T] [--reference-patch P] [--sample-patch P]\n"
              "                        [CHOICES] REFERENCE.cxf SAMPLE.cxf\n"
              "       labmatch compare --each [--json | --csv | --cgats] [--tolerance T]\n"
              "                        [--reference-patch P] [CHOICES] REFERENCE.cxf SAMPLE.cxf\n"
              "       labmatch report [--tolerance T] [--reference-patch P] [--sample-patch P]\n"
              "                       [CHOICES] -o REPORT.pdf REFERENCE.cxf SAMPLE.cxf\n"
              "       labmatch list [--json | --cgats] [--illuminant I] [--observer O] [--condition NAME]\n"
              "                        DOCUMENT.cxf\n"
              "       labmatch defaults read KEY | defaults write KEY VALUE\n"
              "       labmatch [REFERENCE.cxf [SAMPLE.cxf]]\n"
              "\n"
              "Compares the CIELAB color (D50, 2°) of a sample CxF document with that of a\n"
              "reference by CMC(2:1), with its lightness, chroma and hue parts. A document's\n"
              "color is the average of its patches unless one is chosen. CGATS.17 text\n"
              "(.txt, .ti3, .it8) reads as a document too.\n"
              "\n"
              "  --json                print the result as JSON, at full precision\n"
              "  --tolerance T         the largest ΔE that matches (default: the preference, 2.5)\n"
              "  --reference-patch P   the reference's patch P, by name or by number from 1\n"
              "  --sample-patch P      the sample's patch P, likewise\n"
              "  --each                compare every patch of the sample: with the reference\n"
              "                        patch of the same name when every sample patch's name is\n"
              "                        one reference patch's, otherwise (and with\n"
              "                        --reference-patch) with the reference's color\n"
              "  --csv                 with --each, print the table as CSV, at full precision\n"
              "  --cgats               with --each or list, print CGATS.17 text, at full precision\n"
              "  -o, --output FILE     with report, the PDF file to write (replaced only once\n"
              "                        the report is complete)\n"
              "\n"
              "CHOICES (defaults: the preferences delta_E_formula, illuminant, observer):\n"
              "  --metric F            cmc (2:1), cmc:L:C, de00 (1:1:1), de00:KL:KC:KH, de94,\n"
              "                        de94t (textiles) or de76\n"
              "  --illuminant I        D50, D65, D55, D75 or A, for colours from spectra\n"
              "  --observer O          2 or 10 (degrees)\n"
              "  --condition NAME      the measurement condition by its name or mode (M0 … M3);\n"
              "                        otherwise the first that gives a colour\n"
              "  --help                show this help\n"
              "  --version             show the version\n"
              "\n"
              "report writes the comparison as a PDF/A-1b document for a customer: both\n"
              "documents, both colors in sRGB, the result and, for a sample of several patches\n"
              "and none chosen, every patch's comparison and a summary. Its exit status is\n"
              "compare's (with several patches, --each's).\n"
              "\n"
              "list prints a document's patches: number, name, L*a*b* (D50, 2°) and whether\n"
              "the values are the document's own or computed from a spectrum.\n"
              "\n"
              "Exit status: 0 within the tolerance (with --each: every patch), 1 outside it,\n"
              "2 for a document that cannot be used or a usage error.\n"
              "\n"
              "The preferences live in ~/.config/labmatch/labmatch.ini; the key\n"
              "delta_E_CMC_tolerance holds the tolerance (2.5 unless set) of CMC, and\n"
              "delta_E_CIE2000_tolerance, delta_E_CIE1994_tolerance and\n"
              "delta_E_CIE1976_tolerance those of the other formulas.\n");
}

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
                                                const QStringList& valued)
{
    Arguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& typed = arguments[i];
        const QString argument = typed == QLatin1String("-o") && valued.contains(QLatin1String("--output"))
                                     ? QStringLiteral("--output")
                                     : typed;
        if (argument == QLatin1String("--"))
            continue;
        if (!argument.startsWith(QLatin1String("--"))) {
            parsed.files << argument;
            continue;
        }
        const qsizetype equals = argument.indexOf('=');
        const QString name = argument.left(equals);
        if (equals < 0 && flags.contains(name)) {
            parsed.flags.insert(name);
        } else if (valued.contains(name)) {
            if (equals < 0 && i + 1 == arguments.size())
                return tr("labmatch: %1 needs a value").arg(name) + '\n' + usage();
            parsed.values.insert(name, equals < 0 ? arguments[++i] : argument.mid(equals + 1));
        } else {
            return tr("labmatch: unknown option %1").arg(typed) + '\n' + usage();
        }
    }
    return parsed;
}

struct Document {
    QString path;
    CxfDocument content;
};

// The document's patches, or a message for standard error.
std::variant<Document, QString> readDocument(const QString& path, const CxfReadingChoice& choice)
{
    CxfReading reading = readCXFDocumentAtPath(path, {}, choice);
    if (auto* document = std::get_if<CxfDocument>(&reading))
        return Document{path, std::move(*document)};
    const CxfRefusal& refusal = std::get<CxfRefusal>(reading);
    if (!refusal.alertTitle.isEmpty())
        return QStringLiteral("%1: %2 %3").arg(path, refusal.alertTitle, refusal.alertMessage);
    if (!refusal.logLine.isEmpty())
        return QStringLiteral("%1: %2").arg(path, refusal.logLine);
    return tr("%1: the document holds no colors").arg(path);
}

// Every document, or none once standard error has heard what is wrong with each.
std::optional<QList<Document>> readDocuments(const QStringList& paths, const CxfReadingChoice& choice,
                                             QTextStream& err)
{
    QList<Document> documents;
    bool unusable = false;
    for (const QString& path : paths) {
        auto read = readDocument(path, choice);
        if (const auto* message = std::get_if<QString>(&read)) {
            err << "labmatch: " << *message << '\n';
            unusable = true;
        } else {
            documents << std::get<Document>(std::move(read));
        }
    }
    if (unusable)
        return std::nullopt;
    return documents;
}

const QString kAcceptedFormulas = QStringLiteral("cmc, cmc:L:C, de00, de00:KL:KC:KH, de94, de94t, de76");
const QString kAcceptedIlluminants = QStringLiteral("D50, D65, D55, D75, A");
const QString kAcceptedObservers = QStringLiteral("2, 10");

// For two output forms given together.
QString notBoth(const char* one, const char* other)
{
    return tr("labmatch: %1 or %2, not both").arg(QLatin1String(one), QLatin1String(other)) + '\n';
}

QString notAccepted(const char* what, const QString& value, const QString& accepted)
{
    return tr("labmatch: unknown %1 “%2”; accepted: %3").arg(QLatin1String(what), value, accepted) + '\n';
}

// The option's value, or the preference's; a stored value that reads as none
// counts as the default, said once.
template <typename T, typename Read>
std::variant<T, QString> chosen(const Arguments& options, const char* option, const char* what, const QString& accepted,
                                const UserDefaults& defaults, const QString& key, Read read)
{
    if (const auto typed = options.value(QLatin1String(option))) {
        if (const std::optional<T> value = read(*typed))
            return *value;
        return notAccepted(what, *typed, accepted);
    }
    return storedChoice<T>(defaults, key, read);
}

// What the options or the preferences choose for reading the documents.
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
    if (options.value("--condition") && condition.trimmed().isEmpty())
        return tr("labmatch: --condition needs the name or mode (M0 … M3) of a measurement condition\n");
    return CxfReadingChoice{{std::get<Illuminant>(illuminant), std::get<Observer>(observer)}, condition};
}

std::variant<DifferenceFormula, QString> formulaOf(const Arguments& options, const UserDefaults& defaults)
{
    return chosen<DifferenceFormula>(options, "--metric", "metric", kAcceptedFormulas, defaults,
                                     PrefKey_delta_E_formula, differenceFormulaFromText);
}

// None: the average of all patches.
using PatchChoice = std::optional<qsizetype>;

// The patch an option names (0-based), or a message for standard error.
std::variant<PatchChoice, QString> choosePatch(const Document& document, const std::optional<QString>& option)
{
    if (!option)
        return PatchChoice();
    if (const auto patch = findPatch(document.content, *option))
        return PatchChoice(*patch);
    return tr("%1: no patch “%2”; labmatch list %1 shows the patches").arg(document.path, *option);
}

QString labLine(const ColorTuple& lab, IlluminantObserver choice)
{
    const QString values = QString::asprintf(" L*a*b*: %.3f, %.3f, %.3f", lab.c1, lab.c2, lab.c3);
    if (choice == IlluminantObserver{})
        return QStringLiteral("D50") + values;
    return textOfIlluminant(choice.illuminant) + '/' + displayNameOfObserver(choice.observer) + values;
}

void printText(QTextStream& out, const SingleComparison& single)
{
    const IlluminantObserver choice = single.choices.reading.illuminantObserver;
    const ColorComparison& result = single.result;
    out << tr("Reference: %1").arg(single.reference.color.label) << '\n'
        << "  " << labLine(single.reference.color.lab, choice) << '\n'
        << tr("Sample:    %1").arg(single.sample.color.label) << '\n'
        << "  " << labLine(single.sample.color.lab, choice) << '\n';
    const auto row = [&out](const QString& name, double value) {
        out << name.leftJustified(14) << QString::asprintf("%9.4f", value) << '\n';
    };
    row(displayNameOfDifferenceFormula(single.choices.formula), result.delta_E);
    row(tr("ΔL"), result.delta_L);
    row(tr("ΔC"), result.delta_C);
    row(tr("ΔH"), result.delta_H);
    row(tr("Δh (degrees)"), result.delta_H_deg);
    out << toleranceSentence(single.within, QString::number(single.tolerance)) << '\n';
}

// A name as a table cell, each control character shown as a space. Padded to
// the column's width; a longer name is kept whole.
void appendCell(QString& line, const QString& name, qsizetype width)
{
    const qsizetype start = line.size();
    line += name;
    if (std::any_of(name.cbegin(), name.cend(), isControlCharacter))
        std::replace_if(line.begin() + start, line.end(), isControlCharacter, QLatin1Char(' '));
    if (name.size() < width)
        line.resize(line.size() + width - name.size(), QLatin1Char(' '));
}

// The width of a table's name column: the longest name within reason.
template <typename Rows, typename NameOf>
qsizetype nameWidth(const Rows& rows, NameOf nameOf)
{
    qsizetype width = tr("Name").size();
    for (const auto& row : rows)
        width = std::max(width, nameOf(row).size());
    return std::min<qsizetype>(width, 32);
}

// A number as QString::asprintf's "%*.*f" writes it; tables print a million
// of them. Both round correctly, but a tie (an exact half in the last place)
// goes away from zero there, and a negative zero shows as zero.
// Most values are printed from their scaled whole number at once; false for one
// near a rounding boundary, where the scaling's own rounding could tell, and for
// figures beyond 2^31, where it errs by more than the margin.
bool appendFixedQuickly(QString& line, double value, int width, int decimals)
{
    constexpr double kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    if (decimals < 0 || decimals >= int(std::size(kPowersOfTen)))
        return false;
    const double scaled = value * kPowersOfTen[decimals];
    const double fraction = scaled - std::floor(scaled);
    if (!(std::fabs(scaled) < 2e9) || std::fabs(fraction - 0.5) < 1e-6 || fraction < 1e-6 || fraction > 1 - 1e-6)
        return false;
    const auto magnitude = static_cast<unsigned long long>(std::llround(std::fabs(scaled)));
    const auto unit = static_cast<unsigned long long>(kPowersOfTen[decimals]);
    char text[48];
    char* end = text;
    if (value < 0) // to_chars keeps the sign of a value that rounds to 0
        *end++ = '-';
    end = std::to_chars(end, text + sizeof text, magnitude / unit).ptr;
    if (decimals > 0) {
        *end++ = '.';
        char digits[24]; // the leading 1 keeps the fraction's zeros
        char* const last = std::to_chars(digits, digits + sizeof digits, magnitude % unit + unit).ptr;
        end = std::copy(digits + 1, last, end);
    }
    const qsizetype length = end - text;
    if (length < width)
        line.resize(line.size() + width - length, QLatin1Char(' '));
    line += QLatin1StringView(text, length);
    return true;
}

void appendFixed(QString& line, double value, int width, int decimals)
{
    if (appendFixedQuickly(line, value, width, decimals))
        return;
    const double scaled = std::ldexp(value, decimals + 1); // an odd whole number: a tie
    const bool tie = scaled == std::floor(scaled) && std::fmod(scaled, 2.0) != 0;
    char text[64];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value, std::chars_format::fixed, decimals);
    if (tie || written.ec != std::errc()) {
        line += QString::asprintf("%*.*f", width, decimals, value);
        return;
    }
    const qsizetype length = written.ptr - text;
    if (length < width)
        line.resize(line.size() + width - length, QLatin1Char(' '));
    line += QLatin1StringView(text, length);
}

// A row's number, right-aligned in the index column.
void appendIndex(QString& line, qsizetype index, qsizetype width)
{
    char text[24];
    const qsizetype length = std::to_chars(text, text + sizeof text, index).ptr - text;
    if (length < width)
        line.resize(line.size() + width - length, QLatin1Char(' '));
    line += QLatin1StringView(text, length);
}

qsizetype indexWidth(qsizetype count) { return std::max<qsizetype>(3, QString::number(count).size()); }

QString formName(CxfDocument::Form form)
{
    switch (form) {
    case CxfDocument::Form::CxF:
        return QStringLiteral("CxF");
    case CxfDocument::Form::CxF3:
        return QStringLiteral("CxF3");
    case CxfDocument::Form::CxF1:
        return QStringLiteral("CxF 1.0");
    case CxfDocument::Form::CGATS:
        return QStringLiteral("CGATS");
    }
    return {};
}

// What the document is, which measurement condition its patches were taken
// from and how much it left out.
QString descriptionOf(const CxfDocument& document)
{
    QString line = document.name ? tr("%1 document “%2”").arg(formName(document.form), *document.name)
                                 : tr("%1 document").arg(formName(document.form));
    line += ": " + patchCount(document.patches.size());
    if (!document.condition.isEmpty())
        line += tr(", measurement condition %1").arg(document.condition);
    if (document.skipped > 0)
        line += document.skipped == 1 ? tr(", 1 object skipped") : tr(", %1 objects skipped").arg(document.skipped);
    return line;
}

void printPatches(QTextStream& out, const Document& document)
{
    const QList<CxfPatch>& patches = document.content.patches;
    const qsizetype nameColumn = nameWidth(patches, [](const CxfPatch& patch) -> const QString& { return patch.name; });
    const qsizetype width = indexWidth(patches.size());
    QString line;
    appendCell(line, tr("Name"), nameColumn);
    out << QStringLiteral("#").rightJustified(width) << "  " << line
        << QString::asprintf("%9s %9s %9s  ", "L*", "a*", "b*") << tr("Source") << '\n';
    const QString sources[] = {sourceName(CxfPatch::Source::Lab), sourceName(CxfPatch::Source::Spectrum)};
    for (qsizetype i = 0; i < patches.size(); ++i) {
        const CxfPatch& patch = patches[i];
        line.resize(0);
        appendIndex(line, i + 1, width);
        line += QLatin1StringView("  ");
        appendCell(line, patch.name, nameColumn);
        for (const double component : {patch.lab.c1, patch.lab.c2, patch.lab.c3}) {
            appendFixed(line, component, 9, 3);
            line += QLatin1Char(' ');
        }
        line += QLatin1Char(' ');
        line += sources[patch.source == CxfPatch::Source::Lab ? 0 : 1];
        line += QLatin1Char('\n');
        out << line;
    }
    // With more than one there is a choice to make: say what it is made from.
    if (document.content.conditions.size() > 1) {
        QStringList names;
        for (const CxfCondition& condition : document.content.conditions)
            names << displayNameOfCondition(condition);
        out << tr("Measurement conditions: %1").arg(names.join(QStringLiteral(", "))) << '\n';
    }
    out << descriptionOf(document.content) << '\n';
}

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
    else
        options.has("--json") ? writePatchesJson(out, document.content) : printPatches(out, document);
    return 0;
}

void printBatchText(QTextStream& out, const ComparedBatch& batch)
{
    const BatchSummary summary = batch.comparison.summary();
    if (batch.comparison.referenceColor)
        out << tr("Reference: %1").arg(batch.comparison.referenceColor->label) << '\n'
            << "  " << labLine(batch.comparison.referenceColor->lab, batch.choices.reading.illuminantObserver) << '\n';
    else
        out << tr("Reference: %1").arg(batch.referencePath) << '\n';
    out << tr("Sample:    %1, %2").arg(batch.samplePath, patchCount(batch.comparison.rows.size())) << '\n'
        << matchingSentence(!batch.comparison.referenceColor) << "\n\n";

    const qsizetype nameColumn =
        nameWidth(batch.comparison.rows, [](const BatchRow& row) -> const QString& { return row.name; });
    const qsizetype width = indexWidth(batch.comparison.rows.size());
    QString line;
    appendCell(line, tr("Name"), nameColumn);
    out << QStringLiteral("#").rightJustified(width) << "  " << line << ' '
        << displayNameOfDifferenceFormula(batch.choices.formula).rightJustified(12)
        << tr("ΔL").rightJustified(10) << tr("ΔC").rightJustified(10) << tr("ΔH").rightJustified(10) << "  "
        << tr("Result") << '\n';
    const QString results[] = {resultName(false), resultName(true)};
    for (qsizetype i = 0; i < batch.comparison.rows.size(); ++i) {
        const BatchRow& row = batch.comparison.rows[i];
        line.resize(0);
        appendIndex(line, i + 1, width);
        line += QLatin1StringView("  ");
        appendCell(line, row.name, nameColumn);
        line += QLatin1Char(' ');
        appendFixed(line, row.result.delta_E, 12, 4);
        for (const double delta : {row.result.delta_L, row.result.delta_C, row.result.delta_H})
            appendFixed(line, delta, 10, 4);
        line += QLatin1StringView("  ");
        line += results[row.within ? 1 : 0];
        line += QLatin1Char('\n');
        out << line;
    }
    out << '\n'
        << tr("%1, %2 within the tolerance of %3; ΔE mean %4, largest %5")
               .arg(patchCount(summary.count), QString::number(summary.passed), QString::number(batch.comparison.tolerance),
                    QString::asprintf("%.4f", summary.meanDeltaE), QString::asprintf("%.4f", summary.largestDeltaE))
        << '\n';
}

QString notATolerance(const QString& text)
{
    return tr("labmatch: the tolerance “%1” is not a finite number of 0 or more").arg(text) + '\n';
}

// What compare and report compare: the choices, both documents, the patches
// chosen and the tolerance; none after telling what is wrong with them.
struct Compared {
    ComparisonChoices choices;
    QList<Document> documents; // the reference, then the sample
    PatchChoice referencePatch;
    PatchChoice samplePatch;
    float tolerance;
};

std::optional<Compared> comparedOf(const Arguments& options, const UserDefaults& defaults, QTextStream& err)
{
    std::optional<float> tolerance;
    if (const auto value = options.value("--tolerance")) {
        tolerance = toleranceFromText(*value);
        if (!tolerance) {
            err << notATolerance(*value);
            return std::nullopt;
        }
    }

    const auto formula = formulaOf(options, defaults);
    const auto reading = readingChoiceOf(options, defaults);
    for (const QString* message : {std::get_if<QString>(&formula), std::get_if<QString>(&reading)})
        if (message) {
            err << *message;
            return std::nullopt;
        }
    const ComparisonChoices choices{std::get<DifferenceFormula>(formula), std::get<CxfReadingChoice>(reading)};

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

    return Compared{choices, std::move(*documents), std::get<PatchChoice>(referencePatch), std::get<PatchChoice>(samplePatch),
                    tolerance.value_or(defaults.floatForKey(toleranceKeyOfDifferenceFormula(choices.formula)))};
}

int compare(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    const auto parsed =
        parseArguments(arguments, {"--json", "--csv", "--cgats", "--each"},
                       {"--tolerance", "--reference-patch", "--sample-patch", "--metric", "--illuminant", "--observer",
                        "--condition"});
    if (const auto* message = std::get_if<QString>(&parsed)) {
        err << *message;
        return kExitUnusable;
    }
    const Arguments& options = std::get<Arguments>(parsed);
    const bool each = options.has("--each");
    QString misuse;
    if (options.files.size() != 2)
        misuse = usage();
    else if (each && options.value("--sample-patch"))
        misuse = tr("labmatch: --each compares every sample patch; it takes no --sample-patch\n");
    else if (options.has("--csv") && !each)
        misuse = tr("labmatch: --csv prints the table of --each\n");
    else if (options.has("--cgats") && !each)
        misuse = tr("labmatch: --cgats prints the table of --each\n");
    else if (options.has("--csv") && options.has("--json"))
        misuse = notBoth("--json", "--csv");
    else if (options.has("--cgats") && (options.has("--json") || options.has("--csv")))
        misuse = notBoth(options.has("--json") ? "--json" : "--csv", "--cgats");
    if (!misuse.isEmpty()) {
        err << misuse;
        return kExitUnusable;
    }
    const auto compared = comparedOf(options, defaults, err);
    if (!compared)
        return kExitUnusable;
    const ComparisonChoices& choices = compared->choices;
    const Document& reference = compared->documents[0];
    const Document& sample = compared->documents[1];
    const PatchChoice referencePatch = compared->referencePatch;
    const PatchChoice samplePatch = compared->samplePatch;
    const float limit = compared->tolerance;
    if (each) {
        const ComparedBatch batch{reference.path,
                          sample.path,
                          reference.content.condition,
                          sample.content.condition,
                          choices,
                          compareEachPatch(reference.content, referencePatch, sample.content, limit, choices.formula)};
        if (options.has("--cgats")) {
            const QString descriptor =
                tr("%1 compared with %2").arg(QFileInfo(sample.path).fileName(), QFileInfo(reference.path).fileName());
            out << cgatsOfBatch(batch.comparison, reference.content, sample.content, choices.formula,
                                {descriptor, choices.reading.illuminantObserver, QDateTime::currentDateTimeUtc()});
        } else {
            (options.has("--json")  ? writeBatchJson
             : options.has("--csv") ? writeBatchCsv
                                    : printBatchText)(out, batch);
        }
        return batch.comparison.allWithin() ? kExitMatch : kExitMismatch;
    }
    const ComparedColor ref{reference.path, colorOfDocument(reference.content, referencePatch)};
    const ComparedColor smp{sample.path, colorOfDocument(sample.content, samplePatch)};
    const ColorComparison result = compareLabColors(ref.color.lab, smp.color.lab, choices.formula);
    const bool within = withinTolerance(static_cast<float>(result.delta_E), limit);
    const SingleComparison single{ref, smp, reference.content.condition, sample.content.condition, choices, result, limit, within};
    (options.has("--json") ? writeComparisonJson : printText)(out, single);
    return within ? kExitMatch : kExitMismatch;
}

} // namespace

// Compare's options and checks, then the comparison (and for a sample of
// several patches, each patch's) handed to the writer.
int runReport(const QStringList& arguments, QTextStream& err, const UserDefaults& defaults, const ReportWriter& write)
{
    const auto parsed = parseArguments(arguments, {},
                                       {"--output", "--tolerance", "--reference-patch", "--sample-patch", "--metric",
                                        "--illuminant", "--observer", "--condition"});
    if (const auto* message = std::get_if<QString>(&parsed)) {
        err << *message;
        return kExitUnusable;
    }
    const Arguments& options = std::get<Arguments>(parsed);
    const QString output = options.value("--output").value_or(QString());
    if (options.files.size() != 2 || output.isEmpty()) {
        err << (options.files.size() == 2 ? tr("labmatch: report needs --output FILE (or -o FILE)\n") : QString())
            << usage();
        return kExitUnusable;
    }
    const auto compared = comparedOf(options, defaults, err);
    if (!compared)
        return kExitUnusable;
    const Document& reference = compared->documents[0];
    const Document& sample = compared->documents[1];
    const ComparisonReport made = makeComparisonReport(
        {reference.path, reference.content, compared->referencePatch},
        {sample.path, sample.content, compared->samplePatch}, compared->choices.formula,
        compared->choices.reading.illuminantObserver, compared->tolerance, QDateTime::currentDateTime());
    if (const std::optional<QString> failure = write(made, output)) {
        err << "labmatch: " << *failure << '\n';
        return kExitUnusable;
    }
    const bool within = made.rows.isEmpty() ? made.within : made.summary.passed == made.summary.count;
    return within ? kExitMatch : kExitMismatch;
}

namespace {

// Why a value may not be stored under a key; empty when it may.
QString refusalOfStored(const QString& key, const QString& value)
{
    const QString toleranceKeys[] = {PrefKey_delta_E_CMC_tolerance, PrefKey_delta_E_CIE2000_tolerance,
                                     PrefKey_delta_E_CIE1994_tolerance, PrefKey_delta_E_CIE1976_tolerance};
    if (std::find(std::begin(toleranceKeys), std::end(toleranceKeys), key) != std::end(toleranceKeys) &&
        !toleranceFromText(value))
        return notATolerance(value);
    if (key == PrefKey_delta_E_formula && !differenceFormulaFromText(value))
        return notAccepted("metric", value, kAcceptedFormulas);
    if (key == PrefKey_illuminant && !illuminantFromText(value))
        return notAccepted("illuminant", value, kAcceptedIlluminants);
    if (key == PrefKey_observer && !observerFromText(value))
        return notAccepted("observer", value, kAcceptedObservers);
    return {};
}

// "read KEY" prints the value the program sees (stored, or the registered
// default); "write KEY VALUE" stores it, where a running window notices it.
int readOrWriteDefault(const QStringList& arguments, QTextStream& out, QTextStream& err, UserDefaults& defaults)
{
    const QString verb = arguments.value(0), key = arguments.value(1);
    if (verb == QLatin1String("read") && arguments.size() == 2) {
        const QVariant value = defaults.objectForKey(key);
        if (!value.isValid()) {
            err << tr("labmatch: no value for %1").arg(key) << '\n';
            return kExitMismatch;
        }
        out << value.toString() << '\n';
        return 0;
    }
    if (verb == QLatin1String("write") && arguments.size() == 3) {
        const QString value = arguments[2];
        if (const QString refused = refusalOfStored(key, value); !refused.isEmpty()) {
            err << refused;
            return kExitUnusable;
        }
        if (const std::optional<QString> failure = defaults.setObject(value, key)) {
            err << "labmatch: " << *failure << '\n';
            return kExitUnusable;
        }
        return 0;
    }
    err << usage();
    return kExitUnusable;
}

} // namespace

std::optional<QString> nearestCommand(const QString& word)
{
    constexpr qsizetype kFarthest = 2;
    std::optional<QString> nearest;
    qsizetype best = kFarthest + 1;
    for (const char* command : {"compare", "report", "list", "defaults"}) {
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
    const QString& command = arguments.value(0);
    if (command.isEmpty() || command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << usage();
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
    if (command == QLatin1String("defaults"))
        return readOrWriteDefault(arguments.mid(1), out, err, defaults);
    err << tr("labmatch: unknown command %1").arg(command);
    if (const std::optional<QString> nearest = nearestCommand(command))
        err << tr("; did you mean %1?").arg(*nearest);
    err << '\n' << usage();
    return kExitUnusable;
}

#include "cli/TextTables.h"

#include "cli/Usage.h"
#include "comparison/ComparisonTexts.h"
#include "documents/FormReading.h"
#include "documents/IlluminantObserverText.h"
#include "platform/NativePaths.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cli {

namespace {

QString labLine(const ColorTuple& lab, IlluminantObserver choice)
{
    const QString values = QString::asprintf(" L*a*b*: %.3f, %.3f, %.3f", lab.c1, lab.c2, lab.c3);
    if (choice == IlluminantObserver{})
        return QStringLiteral("D50") + values;
    return textOfIlluminant(choice.illuminant) + '/' + displayNameOfObserver(choice.observer) + values;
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

} // namespace

void printComparisonText(QTextStream& out, const SingleComparison& single)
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

void printPatchesText(QTextStream& out, const CxfDocument& document, const WhiteIndicesAsked& asked)
{
    const QList<CxfPatch>& patches = document.patches;
    const qsizetype nameColumn = nameWidth(patches, [](const CxfPatch& patch) -> const QString& { return patch.name; });
    const qsizetype width = indexWidth(patches.size());
    const QList<QList<std::optional<double>>> indices =
        asked.indices.isEmpty() ? QList<QList<std::optional<double>>>()
                                : whiteIndicesOfPatches(document, asked.indices, asked.chosen);
    QString line;
    appendCell(line, tr("Name"), nameColumn);
    out << QStringLiteral("#").rightJustified(width) << "  " << line << QString::asprintf("%9s %9s %9s", "L*", "a*", "b*");
    for (const WhiteIndex index : asked.indices)
        out << headingOfWhiteIndex(index).rightJustified(10);
    out << "  " << tr("Source") << '\n';
    bool unavailable = false;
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
        line.chop(1);
        if (!indices.isEmpty())
            for (const std::optional<double>& value : indices[i]) {
                if (value)
                    appendFixed(line, *value, 10, 4);
                else
                    line += QStringLiteral("n/a").rightJustified(10);
                unavailable = unavailable || !value;
            }
        line += QLatin1StringView("  ");
        line += sources[patch.source == CxfPatch::Source::Lab ? 0 : 1];
        line += QLatin1Char('\n');
        out << line;
    }
    // With more than one there is a choice to make: say what it is made from.
    if (document.conditions.size() > 1) {
        QStringList names;
        for (const CxfCondition& condition : document.conditions)
            names << displayNameOfCondition(condition);
        out << tr("Measurement conditions: %1").arg(names.join(QStringLiteral(", "))) << '\n';
    }
    if (unavailable)
        out << tr("n/a: the patch has no spectrum, and its CIELAB is for another illuminant or observer than the "
                  "index's (whiteness and tint D65, E313 D65 or C, with the observer chosen; D1925 C/2°)")
            << '\n';
    out << descriptionOf(document) << '\n';
}

void printBatchText(QTextStream& out, const ComparedBatch& batch)
{
    const BatchSummary summary = batch.comparison.summary();
    if (batch.comparison.referenceColor)
        out << tr("Reference: %1").arg(batch.comparison.referenceColor->label) << '\n'
            << "  " << labLine(batch.comparison.referenceColor->lab, batch.choices.reading.illuminantObserver) << '\n';
    else
        out << tr("Reference: %1").arg(displayedPath(batch.referencePath)) << '\n';
    out << tr("Sample:    %1, %2").arg(displayedPath(batch.samplePath), patchCount(batch.comparison.rows.size())) << '\n'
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
    BatchRow unmatchedRow{};
    unmatchedRow.matched = false;
    const QString unmatched = rowResultName(unmatchedRow);
    for (qsizetype i = 0; i < batch.comparison.rows.size(); ++i) {
        const BatchRow& row = batch.comparison.rows[i];
        line.resize(0);
        appendIndex(line, i + 1, width);
        line += QLatin1StringView("  ");
        appendCell(line, row.name, nameColumn);
        line += QLatin1Char(' ');
        if (row.matched) {
            appendFixed(line, row.result.delta_E, 12, 4);
            for (const double delta : {row.result.delta_L, row.result.delta_C, row.result.delta_H})
                appendFixed(line, delta, 10, 4);
            line += QLatin1StringView("  ");
            line += results[row.within ? 1 : 0];
        } else {
            line += QString(12 + 3 * 10 + 2, QLatin1Char(' '));
            line += unmatched;
        }
        line += QLatin1Char('\n');
        out << line;
    }
    out << '\n'
        << tr("%1, %2 within the tolerance of %3; ΔE mean %4, largest %5")
               .arg(patchCount(summary.count), QString::number(summary.passed), QString::number(batch.comparison.tolerance),
                    QString::asprintf("%.4f", summary.meanDeltaE), QString::asprintf("%.4f", summary.largestDeltaE))
        << '\n'
        << verdictLine(batch.comparison, summary) << '\n';
    if (!batch.comparison.missingNames.isEmpty()) {
        QStringList names;
        for (qsizetype i = 0; i < batch.comparison.missing.size(); ++i)
            names << objectName(batch.comparison.missingNames[i], batch.comparison.missing[i]);
        out << tr("Missing: %1").arg(withControlsAsSpaces(names.join(QStringLiteral(", ")))) << '\n';
    }
}

namespace {

QString indexHeading(const SecondaryChoice& choice)
{
    return tr("Metamerism index (%1, from %2)")
        .arg(displayNameOfDifferenceFormula(choice.indexFormula), displayNameOfIlluminantObserver(choice.primary));
}

void printSecondaryOfColors(QTextStream& out, const SecondaryChoice& choice, const SecondaryFigures& figures,
                            IlluminantObserver light)
{
    out << '\n' << tr("Under %1:").arg(displayNameOfIlluminantObserver(light)) << '\n';
    if (!figures.result) {
        out << notAvailableText() << '\n';
        return;
    }
    const auto row = [&out](const QString& name, double value) {
        out << name.leftJustified(14) << QString::asprintf("%9.4f", value) << '\n';
    };
    row(displayNameOfDifferenceFormula(choice.formula), figures.result->delta_E);
    row(tr("ΔL"), figures.result->delta_L);
    row(tr("ΔC"), figures.result->delta_C);
    row(tr("ΔH"), figures.result->delta_H);
    row(tr("Δh (degrees)"), figures.result->delta_H_deg);
    if (figures.metamerismIndex)
        out << indexHeading(choice) << QString::asprintf("  %.4f", *figures.metamerismIndex) << '\n';
    out << toleranceSentence(figures.within, QString::number(choice.tolerance)) << '\n';
}

void printSecondaryOfBatch(QTextStream& out, const SecondaryChoice& choice, const SecondaryJudgement& judged,
                           const ComparedBatch& batch, qsizetype light)
{
    const QList<BatchRow>& rows = batch.comparison.rows;
    out << '\n' << tr("Under %1:").arg(displayNameOfIlluminantObserver(choice.secondaries[light])) << '\n';
    const qsizetype nameColumn = nameWidth(rows, [](const BatchRow& row) -> const QString& { return row.name; });
    const qsizetype width = indexWidth(rows.size());
    QString line;
    appendCell(line, tr("Name"), nameColumn);
    out << QStringLiteral("#").rightJustified(width) << "  " << line << ' '
        << displayNameOfDifferenceFormula(choice.formula).rightJustified(12) << tr("ΔL").rightJustified(10)
        << tr("ΔC").rightJustified(10) << tr("ΔH").rightJustified(10) << tr("Metamerism").rightJustified(12) << "  "
        << tr("Result") << '\n';
    BatchRow unmatchedRow{};
    unmatchedRow.matched = false;
    const QString unmatched = rowResultName(unmatchedRow);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SecondaryFigures& figures = judged.rows[i][light];
        line.resize(0);
        appendIndex(line, i + 1, width);
        line += QLatin1StringView("  ");
        appendCell(line, rows[i].name, nameColumn);
        line += QLatin1Char(' ');
        if (!rows[i].matched) {
            line += QString(12 + 3 * 10 + 12 + 2, QLatin1Char(' ')) + unmatched;
        } else if (!figures.result) {
            line += QString(12 + 3 * 10 + 12 + 2, QLatin1Char(' ')) + notAvailableText();
        } else {
            appendFixed(line, figures.result->delta_E, 12, 4);
            for (const double delta : {figures.result->delta_L, figures.result->delta_C, figures.result->delta_H})
                appendFixed(line, delta, 10, 4);
            if (figures.metamerismIndex)
                appendFixed(line, *figures.metamerismIndex, 12, 4);
            else
                line += QString(12, QLatin1Char(' '));
            line += QLatin1StringView("  ");
            line += resultName(figures.within);
        }
        out << line << '\n';
    }
}

} // namespace

void printSecondariesText(QTextStream& out, const SecondaryChoice& choice, const SecondaryJudgement& judged,
                          const ComparedBatch* batch)
{
    if (choice.secondaries.isEmpty())
        return;
    for (qsizetype j = 0; j < choice.secondaries.size(); ++j) {
        if (batch)
            printSecondaryOfBatch(out, choice, judged, *batch, j);
        else
            printSecondaryOfColors(out, choice, judged.rows.front()[j], choice.secondaries[j]);
    }
    if (choice.indexTolerance)
        out << '\n' << tr("Metamerism index tolerance: %1").arg(QString::number(*choice.indexTolerance)) << '\n';
    if (!batch)
        return;
    const qsizetype passed = passedUnderAll(batch->comparison, judged);
    out << '\n'
        << tr("Under every illuminant: %1 pass, %2 fail").arg(passed).arg(batch->comparison.summary().count - passed)
        << '\n';
}

} // namespace cli

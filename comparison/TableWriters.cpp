#include "comparison/TableWriters.h"

#include "comparison/ComparisonTexts.h"
#include "comparison/JsonStream.h"
#include "documents/IlluminantObserverText.h"
#include "documents/NumberText.h"
#include "platform/NativePaths.h"

#include <QStringList>

#include <cmath>
#include <algorithm>
#include <numeric>

namespace {

// The number the tables' text of it stands for, which JSON writes as the
// shortest double that reads back as itself: "17.64167" for a document's own
// value.
void writeNumber(JsonStream& json, QLatin1StringView key, double value)
{
    json.field(key, valueOfNumberText(value));
}

// null when the document held one condition and none was chosen.
void writeCondition(JsonStream& json, const QString& condition)
{
    json.key(QLatin1StringView("condition"));
    if (condition.isEmpty())
        json.null();
    else
        json.value(condition);
}

// The document's path: JSON text is Unicode, so bytes that are not UTF-8 show
// as U+FFFD, and the name's bytes follow in hex for software that opens it.
// Fields in QJsonObject's order, as all objects here: the colour's L, a and b
// come first, its label between file and path_bytes.
void writeFile(JsonStream& json, const QString& path, const QString& condition, const CxfColor* color = nullptr)
{
    json.beginObject();
    if (color) {
        writeNumber(json, QLatin1StringView("L"), color->lab.c1);
        writeNumber(json, QLatin1StringView("a"), color->lab.c2);
        writeNumber(json, QLatin1StringView("b"), color->lab.c3);
    }
    writeCondition(json, condition);
    json.field(QLatin1StringView("file"), pathWithReplacements(path));
    if (color)
        json.field(QLatin1StringView("label"), color->label);
    if (hasUndecodableBytes(path))
        json.field(QLatin1StringView("path_bytes"), QString::fromLatin1(nativePath(path).toHex()));
    json.endObject();
}

void writeDifferences(JsonStream& json, const ColorComparison& result)
{
    writeNumber(json, QLatin1StringView("delta_C"), result.delta_C);
    writeNumber(json, QLatin1StringView("delta_E"), result.delta_E);
    writeNumber(json, QLatin1StringView("delta_H"), result.delta_H);
    writeNumber(json, QLatin1StringView("delta_H_degrees"), result.delta_H_deg);
    writeNumber(json, QLatin1StringView("delta_L"), result.delta_L);
}

// The places of the rows written, in their order.
QList<qsizetype> placesOfRows(const BatchComparison& batch, const TableRows& rows)
{
    if (rows)
        return *rows;
    QList<qsizetype> all(batch.rows.size());
    std::iota(all.begin(), all.end(), qsizetype(0));
    return all;
}


// A secondary illuminant as JSON and CSV name it: "A" and "10"; "A_10".
QString suffixOf(IlluminantObserver light)
{
    return textOfIlluminant(light.illuminant) + QLatin1Char('_') + textOfObserver(light.observer);
}

// The metamerism index from the primary under each secondary: JSON's "metamerism".
void writeMetamerism(JsonStream& json, const SecondariesJudged& secondaries, qsizetype row)
{
    if (secondaries.lights.isEmpty())
        return;
    json.key(QLatin1StringView("metamerism"));
    json.beginArray();
    for (qsizetype j = 0; j < secondaries.lights.size(); ++j) {
        const IlluminantObserver light = secondaries.lights[j];
        json.beginObject();
        json.field(QLatin1StringView("illuminant"), textOfIlluminant(light.illuminant));
        json.key(QLatin1StringView("index"));
        if (const auto& index = secondaries.judged.rows[row][j].metamerismIndex)
            json.value(*index);
        else
            json.null();
        json.field(QLatin1StringView("observer"), textOfObserver(light.observer));
        json.endObject();
    }
    json.endArray();
}

// The figures under each secondary: JSON's "under"; nulls where a spectrum is missing.
void writeUnder(JsonStream& json, const SecondariesJudged& secondaries, qsizetype row)
{
    if (secondaries.lights.isEmpty())
        return;
    json.key(QLatin1StringView("under"));
    json.beginArray();
    for (qsizetype j = 0; j < secondaries.lights.size(); ++j) {
        const IlluminantObserver light = secondaries.lights[j];
        const SecondaryFigures& figures = secondaries.judged.rows[row][j];
        json.beginObject();
        if (figures.result) {
            writeDifferences(json, *figures.result);
        } else {
            for (const char* key : {"delta_C", "delta_E", "delta_H", "delta_H_degrees", "delta_L"}) {
                json.key(QLatin1StringView(key));
                json.null();
            }
        }
        json.field(QLatin1StringView("illuminant"), textOfIlluminant(light.illuminant));
        json.field(QLatin1StringView("observer"), textOfObserver(light.observer));
        json.key(QLatin1StringView("within_tolerance"));
        if (figures.result)
            json.value(figures.within);
        else
            json.null();
        json.endObject();
    }
    json.endArray();
}

} // namespace

QString csvField(const QString& name)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    const QString text = !name.isEmpty() && formulaStarts.contains(name.front()) ? QLatin1Char('\'') + name : name;
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

void writeComparisonJson(QTextStream& out, const SingleComparison& single)
{
    const IlluminantObserver choice = single.choices.reading.illuminantObserver;
    JsonStream json(out);
    json.beginObject();
    writeDifferences(json, single.result);
    json.field(QLatin1StringView("formula"), textOfDifferenceFormula(single.choices.formula));
    json.field(QLatin1StringView("illuminant"), textOfIlluminant(choice.illuminant));
    writeMetamerism(json, single.secondaries, 0);
    json.field(QLatin1StringView("observer"), textOfObserver(choice.observer));
    json.key(QLatin1StringView("reference"));
    writeFile(json, single.reference.path, single.referenceCondition, &single.reference.color);
    json.key(QLatin1StringView("sample"));
    writeFile(json, single.sample.path, single.sampleCondition, &single.sample.color);
    writeNumber(json, QLatin1StringView("tolerance"), single.tolerance);
    writeUnder(json, single.secondaries, 0);
    json.field(QLatin1StringView("within_tolerance"), single.within);
    json.endObject();
}

namespace {

// The names of the unmatched rows, or of the missing patches.
template <typename Names>
void writeNames(JsonStream& json, QLatin1StringView key, const Names& names)
{
    json.key(key);
    json.beginArray();
    for (const QString& name : names)
        json.value(name);
    json.endArray();
}

// Each matched row, in the sample's order, with its figures under each secondary.
void writeRows(JsonStream& json, const QList<BatchRow>& rows, const SecondariesJudged& secondaries)
{
    json.key(QLatin1StringView("rows"));
    json.beginArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const BatchRow& row = rows[i];
        if (!row.matched)
            continue;
        json.beginObject();
        writeDifferences(json, row.result);
        json.field(QLatin1StringView("index"), qint64(i + 1));
        writeMetamerism(json, secondaries, i);
        json.field(QLatin1StringView("name"), row.name);
        writeUnder(json, secondaries, i);
        json.field(QLatin1StringView("within_tolerance"), row.within);
        json.endObject();
    }
    json.endArray();
}

void writeSummary(JsonStream& json, const BatchSummary& summary)
{
    json.key(QLatin1StringView("summary"));
    json.beginObject();
    json.field(QLatin1StringView("count"), qint64(summary.count));
    writeNumber(json, QLatin1StringView("largest_delta_E"), summary.largestDeltaE);
    writeNumber(json, QLatin1StringView("mean_delta_E"), summary.meanDeltaE);
    json.field(QLatin1StringView("missing"), qint64(summary.missing));
    json.field(QLatin1StringView("passed"), qint64(summary.passed));
    json.field(QLatin1StringView("unmatched"), qint64(summary.unmatched));
    json.endObject();
}

} // namespace

void writeBatchJson(QTextStream& out, const ComparedBatch& batch)
{
    const BatchComparison& comparison = batch.comparison;
    const IlluminantObserver choice = batch.choices.reading.illuminantObserver;
    QStringList unmatched;
    for (const BatchRow& row : comparison.rows)
        if (!row.matched)
            unmatched << row.name;
    JsonStream json(out);
    json.beginObject();
    json.field(QLatin1StringView("formula"), textOfDifferenceFormula(batch.choices.formula));
    json.field(QLatin1StringView("illuminant"), textOfIlluminant(choice.illuminant));
    json.field(QLatin1StringView("matching"), comparison.referenceColor ? "reference color" : "name");
    writeNames(json, QLatin1StringView("missing"), comparison.missingNames);
    json.field(QLatin1StringView("observer"), textOfObserver(choice.observer));
    json.field(QLatin1StringView("pairing"), QStringView(textOfPairing(comparison.pairing)));
    json.key(QLatin1StringView("reference"));
    writeFile(json, batch.referencePath, batch.referenceCondition,
              comparison.referenceColor ? &*comparison.referenceColor : nullptr);
    writeRows(json, comparison.rows, batch.secondaries);
    json.key(QLatin1StringView("sample"));
    writeFile(json, batch.samplePath, batch.sampleCondition);
    writeSummary(json, comparison.summary());
    writeNumber(json, QLatin1StringView("tolerance"), comparison.tolerance);
    writeNames(json, QLatin1StringView("unmatched"), unmatched);
    json.endObject();
}

void writeBatchCsv(QTextStream& out, const ComparedBatch& batch) { writeBatchCsvOfRows(out, batch, std::nullopt); }

void writeBatchCsvOfRows(QTextStream& out, const ComparedBatch& batch, const TableRows& rows)
{
    const bool named = !batch.choices.areDefaults() || !batch.referenceCondition.isEmpty() ||
                       !batch.sampleCondition.isEmpty();
    out << "index,name,delta_E,delta_L,delta_C,delta_H,delta_H_degrees,result";
    if (named)
        out << ",formula,illuminant,observer,reference_condition,sample_condition";
    // After every column the primary has, those of each secondary, named with its illuminant.
    for (const IlluminantObserver light : batch.secondaries.lights)
        for (const char* column : {"delta_E", "delta_L", "delta_C", "delta_H", "metamerism_index", "result"})
            out << ',' << column << '_' << suffixOf(light);
    out << "\r\n";
    const IlluminantObserver choice = batch.choices.reading.illuminantObserver;
    const QString choiceColumns = named ? QStringList{QString(), textOfDifferenceFormula(batch.choices.formula),
                                                      textOfIlluminant(choice.illuminant), textOfObserver(choice.observer),
                                                      csvField(batch.referenceCondition), csvField(batch.sampleCondition)}
                                              .join(QLatin1Char(','))
                                        : QString();
    for (const qsizetype i : placesOfRows(batch.comparison, rows)) {
        const BatchRow& row = batch.comparison.rows[i];
        const ColorComparison& r = row.result;
        // An unmatched patch has no difference: its fields stay empty.
        const auto paired = [&row](double value) { return row.matched ? numberText(value) : QString(); };
        out << QStringList{QString::number(i + 1), csvField(row.name), paired(r.delta_E), paired(r.delta_L),
                           paired(r.delta_C),     paired(r.delta_H),  paired(r.delta_H_deg), rowResultName(row)}
                   .join(QLatin1Char(','))
            << choiceColumns;
        for (qsizetype j = 0; j < batch.secondaries.lights.size(); ++j) {
            const SecondaryFigures& figures = batch.secondaries.judged.rows[i][j];
            if (!row.matched) {
                out << ",,,,,," << rowResultName(row);
                continue;
            }
            if (!figures.result) {
                out << ",,,,,," << csvField(notAvailableText());
                continue;
            }
            const ColorComparison& under = *figures.result;
            out << ',' << numberText(under.delta_E) << ',' << numberText(under.delta_L) << ','
                << numberText(under.delta_C) << ',' << numberText(under.delta_H) << ','
                << (figures.metamerismIndex ? numberText(*figures.metamerismIndex) : QString()) << ','
                << resultName(figures.within);
        }
        out << "\r\n";
    }
}

void writePatchesJson(QTextStream& out, const CxfDocument& document, const QList<WhiteIndex>& indices,
                      IlluminantObserver chosen)
{
    const QList<CxfPatch>& patches = document.patches;
    // In the keys' order, as an object's keys are written.
    QList<WhiteIndex> keyed = indices;
    std::sort(keyed.begin(), keyed.end(),
              [](WhiteIndex a, WhiteIndex b) { return keyOfWhiteIndex(a) < keyOfWhiteIndex(b); });
    const QList<QList<std::optional<double>>> values =
        keyed.isEmpty() ? QList<QList<std::optional<double>>>() : whiteIndicesOfPatches(document, keyed, chosen);
    const QString sources[] = {sourceName(CxfPatch::Source::Lab), sourceName(CxfPatch::Source::Spectrum)};
    JsonStream json(out);
    json.beginArray();
    for (qsizetype i = 0; i < patches.size(); ++i) {
        const CxfPatch& patch = patches[i];
        json.beginObject();
        writeNumber(json, QLatin1StringView("L"), patch.lab.c1);
        writeNumber(json, QLatin1StringView("a"), patch.lab.c2);
        writeNumber(json, QLatin1StringView("b"), patch.lab.c3);
        json.field(QLatin1StringView("index"), qint64(i + 1));
        json.field(QLatin1StringView("name"), patch.name);
        json.field(QLatin1StringView("source"), sources[patch.source == CxfPatch::Source::Lab ? 0 : 1]);
        for (qsizetype k = 0; k < keyed.size(); ++k) {
            const QByteArray key = keyOfWhiteIndex(keyed[k]).toLatin1();
            json.key(QLatin1StringView(key));
            if (values[i][k])
                json.value(*values[i][k]);
            else
                json.null();
        }
        json.endObject();
    }
    json.endArray();
}

QString cgatsFieldOfDifference(const DifferenceFormula& formula)
{
    return std::visit(FormulaVisitor{
                          [](const CMCFormula&) { return QStringLiteral("LAB_DE_CMC"); },
                          [](const CIEDE2000Formula&) { return QStringLiteral("LAB_DE_2000"); },
                          [](const CIE1994Formula&) { return QStringLiteral("LAB_DE_94"); },
                          [](const CIE1976Formula&) { return QStringLiteral("LAB_DE"); },
                      },
                      formula);
}

QString cgatsOfBatch(const BatchComparison& batch, const CxfDocument& sample, const DifferenceFormula& formula,
                     const CgatsHeading& heading, const TableRows& rows,
                     const SecondariesJudged& secondaries)
{
    QStringList ownFields{"REFERENCE_LAB_L", "REFERENCE_LAB_A", "REFERENCE_LAB_B", "DELTA_L",
                          "DELTA_C",         "DELTA_H",         "RESULT"};
    QStringList fields{"SAMPLE_ID",  "SAMPLE_NAME", ownFields[0],
                       ownFields[1], ownFields[2],  "LAB_L",
                       "LAB_A",      "LAB_B",       cgatsFieldOfDifference(formula),
                       ownFields[3], ownFields[4],  ownFields[5],
                       ownFields[6]};
    for (const IlluminantObserver light : secondaries.lights) {
        for (const char* field : {"DELTA_E", "DELTA_L", "DELTA_C", "DELTA_H", "METAMERISM_INDEX", "RESULT"}) {
            ownFields << QLatin1String(field) + QLatin1Char('_') + suffixOf(light);
            fields << ownFields.back();
        }
    }
    QList<std::pair<QString, QString>> ownKeywords{
        {QStringLiteral("DIFFERENCE_FORMULA"), cgatsQuoted(textOfDifferenceFormula(formula))},
        {QStringLiteral("TOLERANCE"), numberText(batch.tolerance)}};
    if (secondaries.judged.indexTolerance)
        ownKeywords.append({QStringLiteral("METAMERISM_INDEX_TOLERANCE"), numberText(*secondaries.judged.indexTolerance)});
    // A data set cannot leave a field empty: unmatched patches are named in a keyword instead.
    QList<qsizetype> compared;
    QStringList unmatched;
    for (const qsizetype i : placesOfRows(batch, rows)) {
        if (batch.rows[i].matched)
            compared << i;
        else
            unmatched << batch.rows[i].name;
    }
    if (!unmatched.isEmpty())
        ownKeywords.append({QStringLiteral("UNMATCHED"), cgatsQuoted(unmatched.join(QStringLiteral(", ")))});
    const QString none = QStringLiteral("\"\"");
    return cgatsTable(heading, {ownKeywords, ownFields, fields}, compared.size(), [&](qsizetype set) {
        const qsizetype i = compared[set];
        const BatchRow& row = batch.rows[i];
        QStringList values{QString::number(i + 1), cgatsQuoted(row.name)};
        appendLabValues(values, row.reference);
        appendLabValues(values, sample.patches[i].lab);
        for (const double value : {row.result.delta_E, row.result.delta_L, row.result.delta_C, row.result.delta_H})
            values << numberText(value);
        values << cgatsQuoted(resultName(row.within));
        for (const SecondaryFigures& figures : secondaries.judged.rows.value(i)) {
            if (!figures.result) {
                values << none << none << none << none << none << cgatsQuoted(notAvailableText());
                continue;
            }
            const ColorComparison& under = *figures.result;
            for (const double value : {under.delta_E, under.delta_L, under.delta_C, under.delta_H})
                values << numberText(value);
            values << (figures.metamerismIndex ? numberText(*figures.metamerismIndex) : none)
                   << cgatsQuoted(resultName(figures.within));
        }
        return values;
    });
}

QString cgatsOfPatchesWithIndices(const CxfDocument& document, const CgatsHeading& heading,
                                  const QList<WhiteIndex>& indices, IlluminantObserver chosen)
{
    if (indices.isEmpty())
        return cgatsOfPatches(document, heading);
    const QList<QList<std::optional<double>>> values = whiteIndicesOfPatches(document, indices, chosen);
    CgatsColumns columns;
    for (const WhiteIndex index : indices)
        columns.fields << keyOfWhiteIndex(index).toUpper();
    columns.appendValues = [&values](qsizetype patch, QStringList& written) {
        for (const std::optional<double>& value : values[patch])
            written << (value ? numberText(*value) : QStringLiteral("\"\""));
    };
    return cgatsOfPatches(document, heading, columns);
}

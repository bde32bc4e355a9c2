#include "comparison/TableWriters.h"

#include "comparison/ComparisonTexts.h"
#include "documents/IlluminantObserverText.h"
#include "documents/NumberText.h"
#include "platform/NativePaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>
#include <numeric>

namespace {

// The number the tables' text of it stands for, which JSON writes as the
// shortest double that reads back as itself: "17.64167" for a document's own
// value. JSON has no text for what is not finite.
QJsonValue jsonNumber(double value) { return std::isfinite(value) ? numberText(value).toDouble() : value; }

// null when the document held one condition and none was chosen.
QJsonValue jsonOfCondition(const QString& condition)
{
    return condition.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(condition);
}

// The document's path: JSON text is Unicode, so bytes that are not UTF-8 show
// as U+FFFD, and the name's bytes follow in hex for software that opens it.
QJsonObject jsonOfFile(const QString& path, const QString& condition)
{
    QJsonObject object{{"file", pathWithReplacements(path)}, {"condition", jsonOfCondition(condition)}};
    if (hasUndecodableBytes(path))
        object.insert("path_bytes", QString::fromLatin1(nativePath(path).toHex()));
    return object;
}

QJsonObject jsonOf(const ComparedColor& chosen, const QString& condition)
{
    const ColorTuple& lab = chosen.color.lab;
    QJsonObject object = jsonOfFile(chosen.path, condition);
    object.insert("label", chosen.color.label);
    object.insert("L", jsonNumber(lab.c1));
    object.insert("a", jsonNumber(lab.c2));
    object.insert("b", jsonNumber(lab.c3));
    return object;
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

void insertChoices(QJsonObject& object, const ComparisonChoices& choices)
{
    object.insert("formula", textOfDifferenceFormula(choices.formula));
    object.insert("illuminant", textOfIlluminant(choices.reading.illuminantObserver.illuminant));
    object.insert("observer", textOfObserver(choices.reading.illuminantObserver.observer));
}

QJsonObject jsonOf(const ColorComparison& result)
{
    return {
        {"delta_E", jsonNumber(result.delta_E)},
        {"delta_L", jsonNumber(result.delta_L)},
        {"delta_C", jsonNumber(result.delta_C)},
        {"delta_H", jsonNumber(result.delta_H)},
        {"delta_H_degrees", jsonNumber(result.delta_H_deg)},
    };
}

// RFC 4180: a field with a comma, a quote or a line break goes in quotes, its
// quotes doubled. A patch name comes from the document: one that starts like a
// formula (= + - @, a tab or a return) gets a leading ' so that a spreadsheet
// opening the table shows it rather than running it.
QString csvField(const QString& name)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    const QString text = !name.isEmpty() && formulaStarts.contains(name.front()) ? QLatin1Char('\'') + name : name;
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

void writeComparisonJson(QTextStream& out, const SingleComparison& single)
{
    QJsonObject object = jsonOf(single.result);
    object.insert("reference", jsonOf(single.reference, single.referenceCondition));
    object.insert("sample", jsonOf(single.sample, single.sampleCondition));
    insertChoices(object, single.choices);
    object.insert("tolerance", jsonNumber(single.tolerance));
    object.insert("within_tolerance", single.within);
    out << QJsonDocument(object).toJson(QJsonDocument::Indented);
}

namespace {

const char* pairingName(Pairing pairing)
{
    switch (pairing) {
    case Pairing::Name:
        return "name";
    case Pairing::Order:
        return "order";
    case Pairing::Reference:
        break;
    }
    return "reference";
}

} // namespace

void writeBatchJson(QTextStream& out, const ComparedBatch& batch)
{
    const BatchSummary summary = batch.comparison.summary();
    QJsonArray rows, unmatched, missing;
    for (qsizetype i = 0; i < batch.comparison.rows.size(); ++i) {
        const BatchRow& row = batch.comparison.rows[i];
        if (!row.matched) {
            unmatched.append(row.name);
            continue;
        }
        QJsonObject object = jsonOf(row.result);
        object.insert("index", i + 1);
        object.insert("name", row.name);
        object.insert("within_tolerance", row.within);
        rows.append(object);
    }
    for (const QString& name : batch.comparison.missingNames)
        missing.append(name);
    QJsonObject object{
        {"reference", batch.comparison.referenceColor
                          ? jsonOf(ComparedColor{batch.referencePath, *batch.comparison.referenceColor}, batch.referenceCondition)
                          : jsonOfFile(batch.referencePath, batch.referenceCondition)},
        {"sample", jsonOfFile(batch.samplePath, batch.sampleCondition)},
        {"matching", batch.comparison.referenceColor ? "reference color" : "name"},
        {"pairing", pairingName(batch.comparison.pairing)},
        {"unmatched", unmatched},
        {"missing", missing},
        {"tolerance", jsonNumber(batch.comparison.tolerance)},
        {"rows", rows},
        {"summary", QJsonObject{{"count", summary.count},
                                {"passed", summary.passed},
                                {"unmatched", summary.unmatched},
                                {"missing", summary.missing},
                                {"mean_delta_E", jsonNumber(summary.meanDeltaE)},
                                {"largest_delta_E", jsonNumber(summary.largestDeltaE)}}},
    };
    insertChoices(object, batch.choices);
    out << QJsonDocument(object).toJson(QJsonDocument::Indented);
}

void writeBatchCsv(QTextStream& out, const ComparedBatch& batch) { writeBatchCsvOfRows(out, batch, std::nullopt); }

void writeBatchCsvOfRows(QTextStream& out, const ComparedBatch& batch, const TableRows& rows)
{
    const bool named = !batch.choices.areDefaults() || !batch.referenceCondition.isEmpty() ||
                       !batch.sampleCondition.isEmpty();
    out << "index,name,delta_E,delta_L,delta_C,delta_H,delta_H_degrees,result";
    if (named)
        out << ",formula,illuminant,observer,reference_condition,sample_condition";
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
            << choiceColumns << "\r\n";
    }
}

void writePatchesJson(QTextStream& out, const CxfDocument& document)
{
    QJsonArray array;
    const QList<CxfPatch>& patches = document.patches;
    for (qsizetype i = 0; i < patches.size(); ++i) {
        const CxfPatch& patch = patches[i];
        array.append(QJsonObject{{"index", i + 1},
                                 {"name", patch.name},
                                 {"L", jsonNumber(patch.lab.c1)},
                                 {"a", jsonNumber(patch.lab.c2)},
                                 {"b", jsonNumber(patch.lab.c3)},
                                 {"source", sourceName(patch.source)}});
    }
    out << QJsonDocument(array).toJson(QJsonDocument::Indented);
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

QString cgatsOfBatch(const BatchComparison& batch, const CxfDocument& reference, const CxfDocument& sample,
                     const DifferenceFormula& formula, const CgatsHeading& heading, const TableRows& rows)
{
    const QStringList ownFields{"REFERENCE_LAB_L", "REFERENCE_LAB_A", "REFERENCE_LAB_B", "DELTA_L",
                                "DELTA_C",         "DELTA_H",         "RESULT"};
    const QStringList fields{"SAMPLE_ID",  "SAMPLE_NAME", ownFields[0],
                             ownFields[1], ownFields[2],  "LAB_L",
                             "LAB_A",      "LAB_B",       cgatsFieldOfDifference(formula),
                             ownFields[3], ownFields[4],  ownFields[5],
                             ownFields[6]};
    QList<std::pair<QString, QString>> ownKeywords{
        {QStringLiteral("DIFFERENCE_FORMULA"), cgatsQuoted(textOfDifferenceFormula(formula))},
        {QStringLiteral("TOLERANCE"), numberText(batch.tolerance)}};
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
    return cgatsTable(heading, {ownKeywords, ownFields, fields}, compared.size(), [&](qsizetype set) {
        const qsizetype i = compared[set];
        const BatchRow& row = batch.rows[i];
        QStringList values{QString::number(i + 1), cgatsQuoted(row.name)};
        appendLabValues(values, row.reference);
        appendLabValues(values, sample.patches[i].lab);
        for (const double value : {row.result.delta_E, row.result.delta_L, row.result.delta_C, row.result.delta_H})
            values << numberText(value);
        values << (row.within ? QStringLiteral("\"pass\"") : QStringLiteral("\"fail\""));
        return values;
    });
}

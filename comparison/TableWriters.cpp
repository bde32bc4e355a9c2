#include "comparison/TableWriters.h"

#include <QStringList>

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
                     const DifferenceFormula& formula, const CgatsHeading& heading)
{
    const QStringList ownFields{"REFERENCE_LAB_L", "REFERENCE_LAB_A", "REFERENCE_LAB_B", "DELTA_L",
                                "DELTA_C",         "DELTA_H",         "RESULT"};
    const QStringList fields{"SAMPLE_ID",  "SAMPLE_NAME", ownFields[0],
                             ownFields[1], ownFields[2],  "LAB_L",
                             "LAB_A",      "LAB_B",       cgatsFieldOfDifference(formula),
                             ownFields[3], ownFields[4],  ownFields[5],
                             ownFields[6]};
    const QList<std::pair<QString, QString>> ownKeywords{
        {QStringLiteral("DIFFERENCE_FORMULA"), cgatsQuoted(textOfDifferenceFormula(formula))},
        {QStringLiteral("TOLERANCE"), fullPrecisionText(batch.tolerance)}};
    // Without one reference colour the rows pair by name, as the comparison paired them.
    const auto sameName = batch.referenceColor ? std::nullopt : patchesOfTheSameName(reference, sample);
    return cgatsTable(heading, {ownKeywords, ownFields, fields}, batch.rows.size(), [&](qsizetype i) {
        const BatchRow& row = batch.rows[i];
        QStringList values{QString::number(i + 1), cgatsQuoted(row.name)};
        appendLabValues(values, sameName ? reference.patches[(*sameName)[i]].lab : batch.referenceColor->lab);
        appendLabValues(values, sample.patches[i].lab);
        for (const double value : {row.result.delta_E, row.result.delta_L, row.result.delta_C, row.result.delta_H})
            values << fullPrecisionText(value);
        values << (row.within ? QStringLiteral("\"pass\"") : QStringLiteral("\"fail\""));
        return values;
    });
}

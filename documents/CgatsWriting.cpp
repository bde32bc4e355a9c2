#include "documents/CgatsWriting.h"

#include "documents/IlluminantObserverText.h"

#include <QLocale>
#include <QStringList>

namespace {

QString fullPrecision(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// A CGATS string has no escapes: a name holding double quotes goes in single
// ones, one holding both has its double quotes made single. Control
// characters would break the line and show as spaces.
QString quoted(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    if (!text.contains(u'"'))
        return u'"' + text + u'"';
    if (!text.contains(u'\''))
        return u'\'' + text + u'\'';
    return u'"' + text.replace(u'"', u'\'') + u'"';
}

// The heading, the keywords of our own (declared, then given) and the data format.
QString headingOf(const CgatsHeading& heading, const QList<std::pair<QString, QString>>& ownKeywords,
                  const QStringList& ownFields, const QStringList& fields, qsizetype sets)
{
    QString text = QStringLiteral("CGATS.17\n");
    text += QStringLiteral("ORIGINATOR\t\"Labmatch\"\n");
    text += QStringLiteral("DESCRIPTOR\t%1\n").arg(quoted(heading.descriptor));
    text += QStringLiteral("CREATED\t\"%1\"\n").arg(heading.created.toUTC().toString(Qt::ISODate));
    QList<std::pair<QString, QString>> keywords{
        {QStringLiteral("ILLUMINANT"), quoted(textOfIlluminant(heading.illuminantObserver.illuminant))},
        {QStringLiteral("OBSERVER"), quoted(textOfObserver(heading.illuminantObserver.observer))}};
    keywords += ownKeywords;
    for (const auto& [keyword, value] : keywords)
        text += QStringLiteral("KEYWORD\t\"%1\"\n%1\t%2\n").arg(keyword, value);
    for (const QString& field : ownFields)
        text += QStringLiteral("KEYWORD\t\"%1\"\n").arg(field);
    text += QStringLiteral("NUMBER_OF_FIELDS\t%1\nBEGIN_DATA_FORMAT\n%2\nEND_DATA_FORMAT\n")
                .arg(fields.size())
                .arg(fields.join(u'\t'));
    text += QStringLiteral("NUMBER_OF_SETS\t%1\nBEGIN_DATA\n").arg(sets);
    return text;
}

void appendLab(QStringList& values, const ColorTuple& lab)
{
    values << fullPrecision(lab.c1) << fullPrecision(lab.c2) << fullPrecision(lab.c3);
}

} // namespace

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

QString cgatsOfPatches(const CxfDocument& document, const CgatsHeading& heading)
{
    const QStringList fields{"SAMPLE_ID", "SAMPLE_NAME", "LAB_L", "LAB_A", "LAB_B"};
    QString text = headingOf(heading, {}, {}, fields, document.patches.size());
    QStringList values;
    for (qsizetype i = 0; i < document.patches.size(); ++i) {
        const CxfPatch& patch = document.patches[i];
        values = {QString::number(i + 1), quoted(patch.name)};
        appendLab(values, patch.lab);
        text += values.join(u'\t') + u'\n';
    }
    return text + QStringLiteral("END_DATA\n");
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
        {QStringLiteral("DIFFERENCE_FORMULA"), quoted(textOfDifferenceFormula(formula))},
        {QStringLiteral("TOLERANCE"), fullPrecision(batch.tolerance)}};
    QString text = headingOf(heading, ownKeywords, ownFields, fields, batch.rows.size());
    QStringList values;
    for (qsizetype i = 0; i < batch.rows.size(); ++i) {
        const BatchRow& row = batch.rows[i];
        values = {QString::number(i + 1), quoted(row.name)};
        appendLab(values, row.reference);
        appendLab(values, sample.patches[i].lab);
        for (const double value : {row.result.delta_E, row.result.delta_L, row.result.delta_C, row.result.delta_H})
            values << fullPrecision(value);
        values << (row.within ? QStringLiteral("\"pass\"") : QStringLiteral("\"fail\""));
        text += values.join(u'\t') + u'\n';
    }
    return text + QStringLiteral("END_DATA\n");
}

/*
 * Builds a CGATS.17 table as one string: heading and data format first, then a tab-joined line for
 * each data set. cgatsOfPatches supplies the layout and a callback for the rows, and cgatsTable
 * puts the two together. Nothing here checks a row against the declared fields, so whoever
 * supplies the values must keep their number and order in step with the layout.
 */
#include "documents/CgatsWriting.h"

#include "documents/IlluminantObserverText.h"
#include "documents/NumberText.h"

namespace {

// The heading, the keywords of our own (declared, then given) and the data format.
QString headingOf(const CgatsHeading& heading, const CgatsLayout& layout, qsizetype sets)
{
    QString text = QStringLiteral("CGATS.17\n");
    text += QStringLiteral("ORIGINATOR\t\"Labmatch\"\n");
    text += QStringLiteral("DESCRIPTOR\t%1\n").arg(cgatsQuoted(heading.descriptor));
    text += QStringLiteral("CREATED\t\"%1\"\n").arg(heading.created.toUTC().toString(Qt::ISODate));
    QList<std::pair<QString, QString>> keywords{
        {QStringLiteral("ILLUMINANT"), cgatsQuoted(textOfIlluminant(heading.illuminantObserver.illuminant))},
        {QStringLiteral("OBSERVER"), cgatsQuoted(textOfObserver(heading.illuminantObserver.observer))}};
    keywords += layout.ownKeywords;
    // The two-argument arg() fills both places in one pass, so a value that itself holds "%1"
    // stays as it is.
    for (const auto& [keyword, value] : keywords)
        text += QStringLiteral("KEYWORD\t\"%1\"\n%1\t%2\n").arg(keyword, value);
    for (const QString& field : layout.ownFields)
        text += QStringLiteral("KEYWORD\t\"%1\"\n").arg(field);
    text += QStringLiteral("NUMBER_OF_FIELDS\t%1\nBEGIN_DATA_FORMAT\n%2\nEND_DATA_FORMAT\n")
                .arg(layout.fields.size())
                .arg(layout.fields.join(u'\t'));
    text += QStringLiteral("NUMBER_OF_SETS\t%1\nBEGIN_DATA\n").arg(sets);
    return text;
}

} // namespace

// Control characters go first, since a tab or newline inside a string would split the row even
// within quotes. Then 2" tile becomes '2" tile', while 5' by 2" becomes "5' by 2'".
QString cgatsQuoted(QString text)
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

void appendLabValues(QStringList& values, const ColorTuple& lab)
{
    values << numberText(lab.c1) << numberText(lab.c2) << numberText(lab.c3);
}

// The heading states the count before any row exists, so valuesOf is called for exactly 0 to sets
// - 1, in order.
QString cgatsTable(const CgatsHeading& heading, const CgatsLayout& layout, qsizetype sets,
                   const std::function<QStringList(qsizetype set)>& valuesOf)
{
    QString text = headingOf(heading, layout, sets);
    for (qsizetype set = 0; set < sets; ++set)
        text += valuesOf(set).join(u'\t') + u'\n';
    return text + QStringLiteral("END_DATA\n");
}

QString cgatsOfPatches(const CxfDocument& document, const CgatsHeading& heading, const CgatsColumns& more)
{
    // The extra fields appear twice: declared as KEYWORD and placed last in the format, where
    // appendValues adds its values.
    const CgatsLayout layout{{}, more.fields, QStringList{"SAMPLE_ID", "SAMPLE_NAME", "LAB_L", "LAB_A", "LAB_B"} + more.fields};
    return cgatsTable(heading, layout, document.patches.size(), [&document, &more](qsizetype i) {
        const CxfPatch& patch = document.patches[i];
        QStringList values{QString::number(i + 1), cgatsQuoted(patch.name)};
        appendLabValues(values, patch.lab);
        // An empty std::function throws when called, and the default CgatsColumns has one.
        if (more.appendValues)
            more.appendValues(i, values);
        return values;
    });
}

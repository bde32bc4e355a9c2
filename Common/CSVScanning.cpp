/*
 * Splits text into rows of fields, with one scanner for quoted comma-separated text and one for
 * plain tab-separated text. The rows template calls a scanner's row() until the text is used up
 * and drops rows without fields. Each scanner keeps a view and a position; the view does not own
 * the text, which must outlive it, and row() has to move the position on at each call or the loop
 * would not end.
 */
#include "Common/CSVScanning.h"

#include <utility>

namespace {

// The line and paragraph breaks, vertical tab and form feed among them; not
// space or tab.
bool isLineBreak(QChar c)
{
    return (c >= u'\n' && c <= u'\r') || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

bool isCSVStop(QChar c) { return c == u',' || c == u'"' || isLineBreak(c); }
bool isTSVStop(QChar c) { return c == u'\t' || isLineBreak(c); }

// Steps over the text while the characters pass the test; answers the end.
template <typename Test>
qsizetype skip(QStringView text, qsizetype position, Test passes)
{
    while (position < text.size() && passes(text[position]))
        ++position;
    return position;
}

class CSVScanner {
public:
    explicit CSVScanner(QStringView text) : text(text) {}

    bool atEnd() const { return position == text.size(); }

    // For the text a, "b ""c"", d" the first comma ends the field a and the space after it is
    // skipped. The doubled marks each leave one, the quoted comma is kept, and the second field is
    // b "c", d.
    QStringList row()
    {
        QStringList fields;
        QString field;
        bool inQuotes = false;
        while (true) {
            const qsizetype stop = skip(text, position, [](QChar c) { return !isCSVStop(c); });
            field.append(text.sliced(position, stop - position));
            position = stop;
            // The end of the text also ends a row whose quotes are still open, and what was read
            // so far is kept.
            if (atEnd())
                break;
            const QChar c = text[position];
            if (isLineBreak(c)) {
                // The whole run is taken at once, so "\r\n" ends one row, not two, and blank lines
                // disappear.
                const qsizetype breaksEnd = skip(text, position, isLineBreak);
                if (inQuotes)
                    field.append(text.sliced(position, breaksEnd - position));
                position = breaksEnd;
                if (!inQuotes)
                    break;
            } else if (c == u'"') {
                ++position;
                // A mark at the very end has no next character to look at, so the end is tested
                // first.
                if (inQuotes && !atEnd() && text[position] == u'"') {
                    ++position;
                    field.append(u'"');
                } else {
                    inQuotes = !inQuotes;
                }
            } else { // a comma
                ++position;
                if (inQuotes) {
                    field.append(u',');
                } else {
                    fields.append(std::exchange(field, QString()));
                    position = skip(text, position, [](QChar c) { return c == u' ' || c == u'\t'; });
                }
            }
        }
        // "a,,b" keeps its empty middle field, added at the comma, but "a,b," gives two fields.
        if (!field.isEmpty())
            fields.append(field);
        return fields;
    }

private:
    QStringView text;
    qsizetype position = 0;
};

class TSVScanner {
public:
    explicit TSVScanner(QStringView text) : text(text) {}

    bool atEnd() const { return position == text.size(); }

    QStringList row()
    {
        QStringList fields;
        while (true) {
            const qsizetype stop = skip(text, position, [](QChar c) { return !isTSVStop(c); });
            // Empty fields are kept here: a line that ends in a tab after "a" gives "a" and an
            // empty field.
            fields.append(text.sliced(position, stop - position).trimmed().toString());
            position = stop;
            if (atEnd())
                break;
            if (isLineBreak(text[position])) {
                position = skip(text, position, isLineBreak);
                break;
            }
            position = skip(text, position, [](QChar c) { return c == u'\t'; });
        }
        return fields;
    }

private:
    QStringView text;
    qsizetype position = 0;
};

template <typename Scanner>
QList<QStringList> rows(const QString& text)
{
    QList<QStringList> rows;
    Scanner scanner(text);
    while (!scanner.atEnd()) {
        QStringList row = scanner.row();
        if (!row.isEmpty())
            rows.append(std::move(row));
    }
    return rows;
}

} // namespace

namespace KPExtras {

QList<QStringList> csvRows(const QString& receiver) { return rows<CSVScanner>(receiver); }

QList<QStringList> tsvRows(const QString& receiver) { return rows<TSVScanner>(receiver); }

} // namespace KPExtras

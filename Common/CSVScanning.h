// KPExtras on strings: rows of comma- and tab-separated text. The scanners
// take the text as it is; a reader of a file strips a byte-order mark first.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace KPExtras {

// Comma-separated rows with quoting: quotation marks may open and close
// anywhere in a field and are removed, a doubled one inside quotes stands for
// itself, commas and line breaks inside quotes belong to the field. Spaces and
// tabs are skipped only after a comma; a trailing empty field is dropped and
// blank lines give no rows.
QList<QStringList> csvRows(const QString& receiver);

// Tab-separated rows without quoting: a run of tabs is one separator, fields
// are trimmed, a run of line breaks ends one row.
QList<QStringList> tsvRows(const QString& receiver);

} // namespace KPExtras

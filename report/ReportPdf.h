// A comparison report as a PDF/A-1b document (sRGB output intent, fonts
// embedded) for a customer: the first page with the documents, the colours in
// sRGB, the values and the result; for a sample of several patches a summary
// and the patch table, continued on as many pages as it takes, its header on each.
#pragma once

#include "comparison/ComparisonReport.h"

#include <QString>

#include <optional>

// Needs a QGuiApplication. The file at the path is replaced only by a complete
// report: the PDF is written beside it and renamed over it. A message saying
// why it could not be written, or none.
std::optional<QString> writeReportPdf(const ComparisonReport& report, const QString& path);

// The rows of the patch table on each page: as many on the first as fit below
// its other content, then as many as a page holds. One page for no rows.
QList<qsizetype> rowsOfPages(qsizetype rows, qsizetype onFirstPage, qsizetype onOtherPages);

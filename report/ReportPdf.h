// A comparison report as a PDF/A-1b document (sRGB output intent, fonts
// embedded) for a customer: the job, the documents and how they were measured,
// the colours in sRGB, the values and the result; for a sample of several
// patches a summary, the failures worst first and the whole patch table, each
// table's header on every page it runs over; at its end the approval. No
// figure is ever cut: the columns are as wide as their widest figure.
#pragma once

#include "comparison/ComparisonReport.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

// How far the writing is, told after each row of the tables; false stops it.
using ReportProgress = std::function<bool(qsizetype done, qsizetype total)>;

struct ReportFailure {
    QString message; // why, naming the file; empty when cancelled
    bool cancelled = false;
};

// Needs a QGuiApplication; may run on any thread. The PDF onto the device.
std::optional<ReportFailure> writeReportPdf(const ComparisonReport& report, QIODevice& device,
                                            const ReportProgress& progress = {});

// The report into the file at the path ("-": standard output) through the
// program's one output writer, which never replaces the report's own
// documents: the file is either the old one or the whole report, never a part.
std::optional<ReportFailure> writeReportFile(const ComparisonReport& report, const QString& path,
                                             const ReportProgress& progress = {});

#include "window/ReportExport.h"

#include "platform/Translations.h"
#include "platform/gui/Feedback.h"
#include "report/ReportPdf.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <climits>

ReportExport::ReportExport(QWidget& window) : progress_(new QProgressDialog(&window))
{
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setWindowTitle(tr("Export Report"));
    // A report of a few pages is written before a dialog would be read.
    progress_->setMinimumDuration(400);
    // Closed when the writer has finished, not when the last row is drawn.
    progress_->setAutoReset(false);
    progress_->reset();
    connect(progress_, &QProgressDialog::canceled, this, [this] { cancelled_ = true; });
    writer_.setMaxThreadCount(1);
}

ReportExport::~ReportExport()
{
    cancelled_ = true;
    writer_.waitForDone();
}

void ReportExport::start(ComparisonReport report, const QString& path)
{
    if (running_)
        return;
    running_ = true;
    cancelled_ = false;
    progress_->setLabelText(tr("Writing the report “%1”…").arg(QFileInfo(path).fileName()));
    // No rows, no count: the dialog shows that it is busy.
    progress_->setRange(0, static_cast<int>(std::min<qsizetype>(report.rows.size(), INT_MAX)));
    progress_->setValue(0);
    emit runningChanged(true);
    writer_.start([this, report = std::move(report), path] {
        const ThreadLanguage speaking(report.locale);
        const std::optional<ReportFailure> failure = writeReportFile(report, path, [this](qsizetype done, qsizetype) {
            QMetaObject::invokeMethod(this, [this, done] { showProgress(done); }, Qt::QueuedConnection);
            return !cancelled_.load();
        });
        QMetaObject::invokeMethod(this, [this, path, failure] { finish(path, failure); }, Qt::QueuedConnection);
    });
}

// A count that comes after Cancel would show the dialog again.
void ReportExport::showProgress(qsizetype rowsWritten)
{
    if (running_ && !cancelled_)
        progress_->setValue(static_cast<int>(std::min<qsizetype>(rowsWritten, progress_->maximum())));
}

void ReportExport::finish(const QString& path, const std::optional<ReportFailure>& failure)
{
    running_ = false;
    progress_->reset();
    emit runningChanged(false);
    if (failure && !failure->cancelled)
        Feedback::current().runAlert(tr("The report “%1” cannot be written.").arg(QFileInfo(path).fileName()),
                                     failure->message, {}, tr("Ok"));
}

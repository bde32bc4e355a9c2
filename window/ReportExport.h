// A report written on a worker thread, so that the window keeps painting
// through a report of many pages: a window-modal progress dialog counts the
// rows written and offers Cancel, which leaves the file as it was. A failure
// is told in an alert; a cancelled export is not.
#pragma once

#include "comparison/ComparisonReport.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <optional>

class QProgressDialog;
class QWidget;
struct ReportFailure;

class ReportExport : public QObject {
    Q_OBJECT
public:
    // The progress dialog is the window's; the window must outlive this.
    explicit ReportExport(QWidget& window);
    // A running export is cancelled and waited for: its temporary file goes,
    // and nothing it reports to is gone while it runs.
    ~ReportExport() override;

    // Writes a copy of the report to the path, nothing while one is running.
    void start(ComparisonReport report, const QString& path);
    bool running() const { return running_; }

signals:
    void runningChanged(bool running);

private:
    void showProgress(qsizetype rowsWritten);
    void finish(const QString& path, const std::optional<ReportFailure>& failure);

    QProgressDialog* progress_; // a child of the window
    std::atomic<bool> cancelled_ = false;
    bool running_ = false;
    // Declared last, so that its task stops before anything it reports to goes.
    QThreadPool writer_;
};

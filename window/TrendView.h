// A standard's trials over time in a window of its own: the trend chart (from
// the on-demand module) under the standard's name and tolerance. A click on a
// trial opens its table. The view follows trials any process records: it
// watches an SQLite file, its write-ahead log and their folder; a server's
// database, which has no file, it reads again every few seconds.
#pragma once

#include "standards/Database.h"
#include "standards/Standard.h"
#include "standards/Trial.h"

#include <QFileSystemWatcher>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
#include "window/TrialTable.h"

class TrendView : public QWidget {
    Q_OBJECT
public:
    TrendView(std::shared_ptr<Database> database, Standard standard, QWidget* parent = nullptr);

    static constexpr int kPollMilliseconds = 2000;

    const QString& standardName() const { return standard_.name; }
    QLabel* heading() const { return heading_; }
    // The trend chart; none when the module could not be loaded.
    QWidget* chart() const { return chart_; }
    // The trials drawn, newest first, as the store lists them.
    const QList<TrialRow>& trials() const { return trials_; }
    // The table last opened, while it is open.
    TrialTable* trialTable() const { return table_; }

    // Reads the trials again; the chart is drawn anew when they changed. A
    // failure is shown in the view (an alert every few seconds would be no help).
    void refresh();

public slots:
    // Opens the trial's table; a trial that cannot be read is told in an alert.
    void showTrial(qint64 id);

private:
    // The file and its log again: a writer that replaced either ends its watch.
    void watchFiles();

    std::shared_ptr<Database> database_;
    QString file_;
    Standard standard_;
    QLabel* heading_;
    QLabel* failure_;
    QWidget* chart_ = nullptr;
    QList<TrialRow> trials_;
    bool drawn_ = false;
    QFileSystemWatcher watcher_;
    QTimer poll_;
    QPointer<TrialTable> table_;
};

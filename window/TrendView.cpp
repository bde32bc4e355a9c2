#include "window/TrendView.h"

#include "platform/gui/Feedback.h"
#include "standards/StandardsStore.h"
#include "window/TrialTable.h"
#include "window/ondemand/OnDemandParts.h"

#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

bool sameTrials(const QList<TrialRow>& a, const QList<TrialRow>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TrialRow& x, const TrialRow& y) {
        return x.id == y.id && x.measured == y.measured && x.passes == y.passes && x.meanDeltaE == y.meanDeltaE &&
               x.largestDeltaE == y.largestDeltaE;
    });
}

QList<TrialPoint> pointsOf(const QList<TrialRow>& trials)
{
    QList<TrialPoint> points;
    points.reserve(trials.size());
    for (const TrialRow& row : trials)
        points << TrialPoint{row.id, row.measured, row.meanDeltaE, row.largestDeltaE, row.passes};
    return points;
}

} // namespace

TrendView::TrendView(std::shared_ptr<Database> database, Standard standard, QWidget* parent)
    : QWidget(parent, Qt::Window), database_(std::move(database)), file_(database_->file()),
      standard_(std::move(standard)), heading_(new QLabel(this)), failure_(new QLabel(this))
{
    const QString tolerance = QLocale().toString(standard_.choices.tolerance);
    setWindowTitle(tr("Trend of “%1”").arg(standard_.name));
    heading_->setTextFormat(Qt::PlainText);
    heading_->setText(tr("%1 — ΔE of each trial against the tolerance of %2").arg(standard_.name, tolerance));
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    failure_->setTextFormat(Qt::PlainText);
    failure_->setWordWrap(true);
    failure_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(failure_);
    chart_ = makeTrendChart(this);
    if (chart_) {
        layout->addWidget(chart_, 1);
        connect(chart_, SIGNAL(trialChosen(qint64)), this, SLOT(showTrial(qint64)));
    }
    resize(900, 560);

    if (!file_.isEmpty()) {
        connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
            watchFiles();
            refresh();
        });
        // The log comes and goes with the writers: its folder tells.
        connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
            watchFiles();
            refresh();
        });
        watchFiles();
    } else {
        // A server's database has no file to watch: it is asked now and then.
        poll_.setInterval(kPollMilliseconds);
        connect(&poll_, &QTimer::timeout, this, &TrendView::refresh);
        poll_.start();
    }
    refresh();
}

void TrendView::watchFiles()
{
    QStringList paths{QFileInfo(file_).absolutePath()};
    for (const QString& path : {file_, file_ + QStringLiteral("-wal")})
        if (QFileInfo::exists(path))
            paths << path;
    const QStringList watched = watcher_.files() + watcher_.directories();
    for (const QString& path : paths)
        if (!watched.contains(path))
            watcher_.addPath(path);
}

void TrendView::refresh()
{
    auto read = StandardsStore(*database_).trials(standard_.name);
    if (const auto* failure = std::get_if<QString>(&read)) {
        failure_->setText(tr("The trials cannot be read: %1").arg(*failure));
        failure_->show();
        return;
    }
    failure_->hide();
    QList<TrialRow> trials = std::get<QList<TrialRow>>(std::move(read));
    if (drawn_ && sameTrials(trials, trials_))
        return;
    drawn_ = true;
    trials_ = std::move(trials);
    if (chart_)
        setTrendPoints(chart_, pointsOf(trials_), standard_.choices.tolerance);
}

void TrendView::showTrial(qint64 id)
{
    const StandardsStore store(*database_);
    auto trial = store.trial(id);
    std::optional<QString> failure = std::holds_alternative<QString>(trial) ? std::get<QString>(trial)
                                                                             : std::optional<QString>();
    std::optional<Standard> version;
    if (!failure && std::get<std::optional<Trial>>(trial)) {
        auto judgedBy = store.standardVersion(std::get<std::optional<Trial>>(trial)->row.standardId);
        if (const auto* message = std::get_if<QString>(&judgedBy))
            failure = *message;
        else
            version = std::get<std::optional<Standard>>(judgedBy);
    }
    if (failure || !version) {
        Feedback::current().runAlert(tr("The trial %1 cannot be shown.").arg(id),
                                     failure.value_or(tr("It is no longer in the database.")), standard_.name,
                                     tr("Ok"));
        return;
    }
    if (table_)
        table_->close();
    table_ = new TrialTable(*std::get<std::optional<Trial>>(trial), *version, this);
    table_->setAttribute(Qt::WA_DeleteOnClose);
    table_->show();
}

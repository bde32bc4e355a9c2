/*
 * Plots each trial's mean and largest ΔE over time beside a tolerance line, and signals the trial
 * whose point is clicked. New trials are sorted by time first, since the graphs and the fitted
 * time range both rely on that order. The chart remembers the time range it last fitted: while the
 * axis still shows it, new data moves the axis, but a range the user has zoomed or panned to is
 * kept until a double click. Each change of the time axis stretches the tolerance line to match.
 */
#include "window/ondemand/TrendChart.h"

#include "window/ColorScheme.h"

#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPen>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Keys on the time axis are seconds since the epoch, so these lengths can be added to them
// directly.
constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerDay = 24 * kSecondsPerHour;
// How near a click must come to a point to choose its trial.
constexpr double kChoosingRadius = 8.0;
// A press and release this close are a click, not a drag.
constexpr int kClickSlack = 3;

// Lines and marks told apart by shape as well as by colour; each colour at
// least 3:1 against the plot's ground, as WCAG asks of graphics.
struct TrendColors {
    QColor mean, largest, pass, fail, tolerance, grid;
};

TrendColors colorsOn(const QColor& ground)
{
    // White as the readable text colour means a dark ground, which gets the lighter set.
    if (textColorOn(ground) == QColor(Qt::white))
        return {QColor(110, 170, 255), QColor(205, 150, 245), QColor(80, 200, 120), QColor(255, 110, 110),
                QColor(215, 215, 215), QColor(75, 75, 75)};
    return {QColor(25, 95, 180), QColor(130, 65, 165), QColor(0, 125, 55), QColor(200, 25, 25), QColor(70, 70, 70),
            QColor(220, 220, 220)};
}

// Day steps show the date, shorter ones the time of day below it, both as the
// plot's locale writes them short, in local time.
class TrialTimeTicker : public QCPAxisTickerDateTime {
protected:
    double getTickStep(const QCPRange& range) override
    {
        // The plot asks for the step before it asks for the labels, so keeping it here lets
        // getTickLabel choose its form. A step of six hours, 21600 s, is below a day's 86400 and
        // gives two lines.
        _step = QCPAxisTickerDateTime::getTickStep(range);
        return _step;
    }
    QString getTickLabel(double tick, const QLocale& locale, QChar /*formatChar*/, int /*precision*/) override
    {
        const QDateTime time = keyToDateTime(tick).toLocalTime();
        const QString date = locale.toString(time.date(), QLocale::ShortFormat);
        return _step < kSecondsPerDay ? date + QLatin1Char('\n') + locale.toString(time.time(), QLocale::ShortFormat)
                                      : date;
    }

private:
    double _step = kSecondsPerDay;
};

double keyOf(const TrialPoint& point) { return QCPAxisTickerDateTime::dateTimeToKey(point.measured); }

// The trials' times with a margin, so that the first and last points are not
// on the frame; an hour either side of one trial; the last week without any.
QCPRange timeRangeOf(const QList<TrialPoint>& points)
{
    if (points.isEmpty()) {
        const double now = QCPAxisTickerDateTime::dateTimeToKey(QDateTime::currentDateTimeUtc());
        return QCPRange(now - 7 * kSecondsPerDay, now);
    }
    // The first and last entries are the earliest and latest only because setPoints has sorted
    // them.
    const double first = keyOf(points.front()), last = keyOf(points.back());
    // Trials spanning 100 hours get 4 hours on either side; a span of 10 hours would give 0.4, so
    // the minimum of one hour applies.
    const double margin = std::max((last - first) * 0.04, kSecondsPerHour);
    return QCPRange(first - margin, last + margin);
}

QPen pen(const QColor& color, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen line(color, width, style);
    line.setCapStyle(Qt::RoundCap);
    return line;
}

} // namespace

TrendChart::TrendChart(QWidget* parent)
    : QWidget(parent), _plot(new QCustomPlot(this)), _mean(_plot->addGraph()), _largest(_plot->addGraph()),
      _passes(_plot->addGraph()), _fails(_plot->addGraph()), _tolerance(_plot->addGraph())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_plot);
    setMinimumSize(480, 320);
    resize(720, 440);
    QLocale figures;
    figures.setNumberOptions(QLocale::OmitGroupSeparator);
    _plot->setLocale(figures);

    _mean->setName(tr("Mean ΔE"));
    _largest->setName(tr("Largest ΔE"));
    _passes->setName(tr("Passes"));
    _fails->setName(tr("Fails"));
    // The marks lie on the two lines already drawn; joining them would link a trial's mean to its
    // own largest value.
    for (QCPGraph* marks : {_passes, _fails})
        marks->setLineStyle(QCPGraph::lsNone);
    const auto ticker = QSharedPointer<TrialTimeTicker>::create();
    ticker->setTickCount(6); // room for a date that names its month
    _plot->xAxis->setTicker(ticker);
    _plot->xAxis->setLabel(tr("Measured"));
    _plot->yAxis->setLabel(tr("ΔE"));
    _plot->yAxis->setNumberFormat(QStringLiteral("f"));
    _plot->yAxis->setNumberPrecision(1);
    // The legend in a row below the plot, where it hides no trial.
    _plot->legend->setVisible(true);
    _plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    // Adding the legend here takes it out of the inset layout over the plot. The tiny stretch
    // factor then holds its row to the least height it needs.
    _plot->plotLayout()->addElement(1, 0, _plot->legend);
    _plot->plotLayout()->setRowStretchFactor(1, 0.001);
    _plot->legend->setMargins(QMargins(6, 2, 6, 6));
    _plot->legend->setSelectableParts(QCPLegend::spNone);

    // Time zooms and pans; the ΔE axis fits the trials.
    _plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    _plot->axisRect()->setRangeDrag(Qt::Horizontal);
    _plot->axisRect()->setRangeZoom(Qt::Horizontal);
    connect(_plot->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            &TrendChart::drawToleranceAcrossTime);
    connect(_plot, &QCustomPlot::mousePress, this,
            [this](QMouseEvent* event) { _pressedAt = event->position().toPoint(); });
    connect(_plot, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* event) {
        const QPoint at = event->position().toPoint();
        // Across and down are added: 2 and 1 pixels make 3, still a click, while 2 and 2 make 4, a
        // drag.
        if (event->button() == Qt::LeftButton && (at - _pressedAt).manhattanLength() <= kClickSlack)
            choosePointAt(at);
    });
    connect(_plot, &QCustomPlot::mouseDoubleClick, this, &TrendChart::showAllTrials);

    applyColors();
    // Starting from the axis's present range makes the first setPoints see no range of the user's,
    // so it fits the axis.
    _fittedLower = _plot->xAxis->range().lower;
    _fittedUpper = _plot->xAxis->range().upper;
    setPoints({}, 0.0);
}

void TrendChart::setPoints(QList<TrialPoint> points, double tolerance)
{
    // A trial without a valid time has no place on the axis and is left out. The sort is stable,
    // so trials of the same moment keep the order they came in.
    points.removeIf([](const TrialPoint& point) { return !point.measured.isValid(); });
    std::stable_sort(points.begin(), points.end(),
                     [](const TrialPoint& one, const TrialPoint& other) { return one.measured < other.measured; });
    _points = std::move(points);
    _toleranceValue = tolerance;

    QVector<double> keys, means, largests, passKeys, passValues, failKeys, failValues;
    for (const TrialPoint& point : std::as_const(_points)) {
        const double key = keyOf(point);
        keys << key;
        means << point.meanDeltaE;
        largests << point.largestDeltaE;
        // The tie holds references, so the appends below reach the pass or the fail vectors
        // themselves. Each trial adds its key twice, for one mark at its mean and one at its
        // largest value.
        auto [markKeys, markValues] = point.passes ? std::tie(passKeys, passValues) : std::tie(failKeys, failValues);
        markKeys << key << key;
        markValues << point.meanDeltaE << point.largestDeltaE;
    }
    // The last argument promises sorted keys, which spares the graph a sort of its own.
    _mean->setData(keys, means, true);
    _largest->setData(keys, largests, true);
    _passes->setData(passKeys, passValues, true);
    _fails->setData(failKeys, failValues, true);
    _tolerance->setName(tr("Tolerance %1").arg(_plot->locale().toString(tolerance, 'f', 2)));

    // This must be decided before the fitted bounds are replaced below, or the axis would be
    // compared with the new range instead of the one it was last given.
    const bool userRange = _plot->xAxis->range() != QCPRange(_fittedLower, _fittedUpper);
    const QCPRange fitted = timeRangeOf(_points);
    _fittedLower = fitted.lower;
    _fittedUpper = fitted.upper;
    if (!userRange)
        _plot->xAxis->setRange(fitted);
    // Needed even after setRange: an unchanged range sends no signal, yet the tolerance may have a
    // new value.
    drawToleranceAcrossTime();
    fitValues();
    _plot->replot();
}

void TrendChart::showAllTrials()
{
    _plot->xAxis->setRange(_fittedLower, _fittedUpper);
    _plot->replot();
}

// From 0 to above the largest value and the tolerance.
void TrendChart::fitValues()
{
    double top = _toleranceValue;
    for (const TrialPoint& point : std::as_const(_points))
        top = std::max({top, point.meanDeltaE, point.largestDeltaE});
    // A top of 2.0 gives an axis up to 2.3. With nothing above zero it ends at 1.0, since a range
    // needs some length.
    _plot->yAxis->setRange(0.0, top > 0.0 ? top * 1.15 : 1.0);
}

void TrendChart::drawToleranceAcrossTime()
{
    const QCPRange shown = _plot->xAxis->range();
    // Two points at the edges of the visible range are enough for a line across the whole plot.
    _tolerance->setData({shown.lower, shown.upper}, {_toleranceValue, _toleranceValue}, true);
}

void TrendChart::choosePointAt(const QPoint& position)
{
    const TrialPoint* nearest = nullptr;
    // Starting at the radius rules out anything farther off. Distances are in pixels, so the reach
    // of a click is the same at any zoom.
    double nearestDistance = kChoosingRadius;
    for (const TrialPoint& point : std::as_const(_points)) {
        const double x = _plot->xAxis->coordToPixel(keyOf(point));
        for (const double value : {point.meanDeltaE, point.largestDeltaE}) {
            const double distance = std::hypot(x - position.x(), _plot->yAxis->coordToPixel(value) - position.y());
            // Both of a trial's marks are tried. At equal distance the later trial wins, which is
            // the one listed last.
            if (distance <= nearestDistance) {
                nearest = &point;
                nearestDistance = distance;
            }
        }
    }
    if (nearest)
        emit trialChosen(nearest->id);
}

void TrendChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // applyColors changes the plot's pens and brushes but no palette, so it does not bring on
    // another such event.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
        _plot->replot();
    }
}

// The plot's ground and text are the palette's, the series' colours chosen for it.
void TrendChart::applyColors()
{
    const QColor ground = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::Text);
    const TrendColors colors = colorsOn(ground);
    _plot->setBackground(ground);
    for (QCPAxis* axis : {_plot->xAxis, _plot->yAxis}) {
        axis->setBasePen(pen(text, 1.0));
        axis->setTickPen(pen(text, 1.0));
        axis->setSubTickPen(pen(text, 1.0));
        axis->setLabelColor(text);
        axis->setTickLabelColor(text);
        axis->grid()->setPen(pen(colors.grid, 1.0));
        // The line at ΔE 0 would lie on the time axis itself.
        axis->grid()->setZeroLinePen(Qt::NoPen);
    }
    _plot->legend->setBrush(ground);
    _plot->legend->setTextColor(text);
    _plot->legend->setBorderPen(Qt::NoPen);

    _mean->setPen(pen(colors.mean, 2.0));
    _largest->setPen(pen(colors.largest, 1.5, Qt::DashLine));
    _passes->setPen(pen(colors.pass, 1.5));
    // Discs for passes and triangles for fails keep the verdicts apart without colour.
    _passes->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colors.pass, colors.pass, 7));
    _fails->setPen(pen(colors.fail, 1.5));
    _fails->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssTriangle, pen(colors.fail, 1.5), colors.fail, 10));
    _tolerance->setPen(pen(colors.tolerance, 1.5, Qt::DashDotLine));
}

// A standard's trials over time: the mean and the largest ΔE of each trial,
// the tolerance as a line, passing and failing trials marked apart by shape
// and colour. The time axis zooms and pans (wheel, drag; a double click shows
// every trial again); a click on a trial's point chooses it.
#pragma once

#include "window/ondemand/TrialPoint.h"

#include <QList>
#include <QPoint>
#include <QWidget>

class QCPGraph;
class QCustomPlot;

class TrendChart : public QWidget {
    Q_OBJECT
public:
    explicit TrendChart(QWidget* parent = nullptr);

    // Replaces the trials, in any order (one without a valid time is left
    // out), and the tolerance. A time range the user zoomed or panned to
    // stays; else the chart shows every trial. The ΔE axis always fits them all.
    void setPoints(QList<TrialPoint> points, double tolerance);
    // Every trial, oldest first; the tolerance with them.
    void showAllTrials();

    // The trials drawn, oldest first: index i is point i of the mean and the
    // largest ΔE graphs, whose keys are QCPAxisTickerDateTime's.
    const QList<TrialPoint>& points() const { return _points; }
    QCustomPlot* plot() const { return _plot; }
    QCPGraph* meanDeltaE() const { return _mean; }
    QCPGraph* largestDeltaE() const { return _largest; }
    // The marks at both values of each passing or failing trial, oldest first.
    QCPGraph* passMarks() const { return _passes; }
    QCPGraph* failMarks() const { return _fails; }
    // Two points at the tolerance, across the visible time range.
    QCPGraph* toleranceLine() const { return _tolerance; }

signals:
    void trialChosen(qint64 id);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();
    void fitValues();
    void drawToleranceAcrossTime();
    void choosePointAt(const QPoint& position);

    QCustomPlot* _plot;
    QCPGraph* _mean;
    QCPGraph* _largest;
    QCPGraph* _passes;
    QCPGraph* _fails;
    QCPGraph* _tolerance;
    QList<TrialPoint> _points;
    double _toleranceValue = 0.0;
    // The time range last fitted to the trials: another one is the user's.
    double _fittedLower = 0.0, _fittedUpper = 0.0;
    QPoint _pressedAt;
};

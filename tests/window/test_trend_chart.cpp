// The trend of a standard's trials: what is plotted against what was given,
// a click on a drawn point, a zoomed time range kept over a refresh, and the
// colours on the light and the dark palette.
#include "window/ColorScheme.h"
#include "window/ondemand/TrendChart.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <cmath>

namespace {

// Thirty trials over six weeks, about one every day and a half at varying
// hours, drifting upwards: six of them beyond the tolerance of 2.0 at their
// largest ΔE, most of those towards the end.
constexpr double kTolerance = 2.0;

QList<TrialPoint> sixWeeksOfTrials(int count = 30)
{
    const QDateTime start(QDate(2026, 11, 16), QTime(7, 30), Qt::UTC);
    QList<TrialPoint> trials;
    for (int i = 0; i < count; ++i) {
        const double mean = 0.7 + 0.25 * std::sin(i * 0.7) + 0.02 * i;
        const double largest = mean + 0.6 + 0.3 * std::cos(i * 1.3) + (i % 8 == 7 ? 0.9 : 0.0);
        trials.append({1000 + i, start.addSecs(i * 121000 + (i % 3) * 7200), mean, largest, largest <= kTolerance});
    }
    return trials;
}

double keyOf(const TrialPoint& trial) { return QCPAxisTickerDateTime::dateTimeToKey(trial.measured); }

// A graph's points, as (key, value).
std::vector<std::pair<double, double>> pointsOf(const QCPGraph& graph)
{
    std::vector<std::pair<double, double>> points;
    for (auto data = graph.data()->constBegin(); data != graph.data()->constEnd(); ++data)
        points.emplace_back(data->key, data->value);
    return points;
}

// Where a value of a trial is drawn.
QPoint pixelOf(const TrendChart& chart, const TrialPoint& trial, double value)
{
    return QPoint(qRound(chart.plot()->xAxis->coordToPixel(keyOf(trial))),
                  qRound(chart.plot()->yAxis->coordToPixel(value)));
}

class Trend : public testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(720, 440);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }
    TrendChart chart;
};

TEST_F(Trend, ThePlottedPointsAreTheTrialsGivenOldestFirst)
{
    QList<TrialPoint> given = sixWeeksOfTrials();
    std::reverse(given.begin(), given.end());
    given.append({1, QDateTime(), 0.5, 0.9, true}); // no time to draw it at
    chart.setPoints(given, kTolerance);

    const QList<TrialPoint> trials = sixWeeksOfTrials();
    std::vector<std::pair<double, double>> means, largests, passes, fails;
    for (const TrialPoint& trial : trials) {
        means.emplace_back(keyOf(trial), trial.meanDeltaE);
        largests.emplace_back(keyOf(trial), trial.largestDeltaE);
        auto& marks = trial.passes ? passes : fails;
        marks.emplace_back(keyOf(trial), trial.meanDeltaE);
        marks.emplace_back(keyOf(trial), trial.largestDeltaE);
    }
    EXPECT_EQ(pointsOf(*chart.meanDeltaE()), means);
    EXPECT_EQ(pointsOf(*chart.largestDeltaE()), largests);
    EXPECT_EQ(pointsOf(*chart.passMarks()), passes);
    EXPECT_EQ(pointsOf(*chart.failMarks()), fails);
    EXPECT_EQ(fails.size(), 2 * 6u);
    ASSERT_EQ(chart.points().size(), trials.size());
    for (qsizetype i = 0; i < trials.size(); ++i)
        EXPECT_EQ(chart.points()[i].id, trials[i].id);

    // Across the whole time shown, every trial within it.
    const QCPRange shown = chart.plot()->xAxis->range();
    EXPECT_EQ(pointsOf(*chart.toleranceLine()),
              (std::vector<std::pair<double, double>>{{shown.lower, kTolerance}, {shown.upper, kTolerance}}));
    EXPECT_LT(shown.lower, keyOf(trials.front()));
    EXPECT_GT(shown.upper, keyOf(trials.back()));
    EXPECT_EQ(chart.plot()->yAxis->range().lower, 0.0);
    EXPECT_GT(chart.plot()->yAxis->range().upper, 2.9); // above the largest ΔE
}

TEST_F(Trend, AClickOnAPointChoosesItsTrialAndOneBesideThemNone)
{
    const QList<TrialPoint> trials = sixWeeksOfTrials();
    chart.setPoints(trials, kTolerance);
    QSignalSpy chosen(&chart, &TrendChart::trialChosen);
    const TrialPoint& passing = trials[4];
    const TrialPoint& failing = trials[15];
    ASSERT_TRUE(passing.passes);
    ASSERT_FALSE(failing.passes);
    for (const auto& [trial, value] : {std::pair(passing, passing.meanDeltaE), std::pair(failing, failing.largestDeltaE)}) {
        QTest::mouseClick(chart.plot(), Qt::LeftButton, Qt::NoModifier, pixelOf(chart, trial, value));
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen.takeFirst().at(0).toLongLong(), trial.id);
    }
    // Halfway between two trials, above both.
    const QPoint between = (pixelOf(chart, trials[4], 2.6) + pixelOf(chart, trials[5], 2.6)) / 2;
    QTest::mouseClick(chart.plot(), Qt::LeftButton, Qt::NoModifier, between);
    EXPECT_EQ(chosen.count(), 0);
}

TEST_F(Trend, ANewTrialKeepsAZoomedTimeRangeAndShowsItselfOtherwise)
{
    const QList<TrialPoint> trials = sixWeeksOfTrials();
    chart.setPoints(trials.first(29), kTolerance);
    // Not zoomed: the new trial comes into view.
    chart.setPoints(trials, kTolerance);
    EXPECT_GT(chart.plot()->xAxis->range().upper, keyOf(trials.back()));

    // The wheel zooms in around the mouse.
    const QCPRange whole = chart.plot()->xAxis->range();
    const QPointF middle = chart.plot()->axisRect()->center();
    QWheelEvent wheel(middle, chart.plot()->mapToGlobal(middle), QPoint(), QPoint(0, 3 * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart.plot(), &wheel);
    const QCPRange zoomed = chart.plot()->xAxis->range();
    ASSERT_LT(zoomed.size(), whole.size());
    ASSERT_LT(zoomed.upper, keyOf(trials.back()));

    QList<TrialPoint> more = trials;
    more.append({2000, trials.back().measured.addDays(1), 1.0, 1.5, true});
    chart.setPoints(more, kTolerance);
    EXPECT_EQ(chart.plot()->xAxis->range(), zoomed);
    EXPECT_EQ(pointsOf(*chart.meanDeltaE()).size(), 31u);
    // The tolerance still spans what is shown.
    EXPECT_EQ(pointsOf(*chart.toleranceLine()).front().first, zoomed.lower);

    // A double click shows every trial again, and they follow the next refresh.
    QTest::mouseDClick(chart.plot(), Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    EXPECT_GT(chart.plot()->xAxis->range().upper, keyOf(more.back()));
    more.append({2001, more.back().measured.addDays(1), 1.0, 1.5, true});
    chart.setPoints(more, kTolerance);
    EXPECT_GT(chart.plot()->xAxis->range().upper, keyOf(more.back()));
}

// Lines and marks at 3:1 at least on the plot's ground, text at 4.5:1; the
// verdict told by shape as well as by colour, and drawn where the trial is.
TEST_F(Trend, LinesMarksAndTextReadOnTheLightAndTheDarkPalette)
{
    const QList<TrialPoint> trials = sixWeeksOfTrials();
    chart.setPoints(trials, kTolerance);
    for (const QPalette& palette : {QApplication::palette(), darkPalette()}) {
        chart.setPalette(palette);
        const QColor ground = palette.color(QPalette::Base);
        SCOPED_TRACE(ground.name().toStdString());
        for (const QCPGraph* graph : {chart.meanDeltaE(), chart.largestDeltaE(), chart.passMarks(), chart.failMarks(),
                                      chart.toleranceLine()}) {
            SCOPED_TRACE(graph->name().toStdString());
            EXPECT_GE(contrastRatio(graph->pen().color(), ground), 3.0);
            if (graph->scatterStyle().shape() != QCPScatterStyle::ssNone) {
                EXPECT_GE(contrastRatio(graph->scatterStyle().brush().color(), ground), 3.0);
            }
        }
        EXPECT_GE(contrastRatio(chart.plot()->xAxis->tickLabelColor(), ground), 4.5);
        EXPECT_GE(contrastRatio(chart.plot()->legend->textColor(), ground), 4.5);
        EXPECT_NE(chart.passMarks()->scatterStyle().shape(), chart.failMarks()->scatterStyle().shape());

        const QImage image = chart.plot()->toPixmap().toImage();
        EXPECT_EQ(image.pixelColor(chart.plot()->axisRect()->topLeft() + QPoint(2, 2)), ground);
        const QColor fail = chart.failMarks()->scatterStyle().brush().color();
        const TrialPoint& failing = trials[15];
        ASSERT_FALSE(failing.passes);
        EXPECT_EQ(image.pixelColor(pixelOf(chart, failing, failing.largestDeltaE)), fail);
    }
}

} // namespace

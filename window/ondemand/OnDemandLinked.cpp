// The parts linked into the same program, as the tests have them.
#include "window/ondemand/OnDemandParts.h"

QWidget* makeSpectralChart(AppDelegate& controller, QWidget* parent)
{
    return labmatch_make_spectral_chart(&controller, parent);
}

QWidget* makeTrendChart(QWidget* parent) { return labmatch_make_trend_chart(parent); }

void setTrendPoints(QWidget* chart, const QList<TrialPoint>& points, double tolerance)
{
    labmatch_set_trend_points(chart, points.constData(), points.size(), tolerance);
}

void checkForUpdates() { labmatch_check_for_updates(); }

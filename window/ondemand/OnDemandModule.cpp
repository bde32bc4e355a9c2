/*
 * Makes the charts and starts the update check behind functions with C linkage and default
 * visibility, so that a loader can find them by their plain names. Charts are handed out as
 * QWidget pointers.
 */
#include "window/ondemand/OnDemandParts.h"
#include "window/ondemand/SpectralChart.h"
#include "window/ondemand/TrendChart.h"
#include "window/ondemand/Updater.h"

extern "C" __attribute__((visibility("default"))) QWidget* labmatch_make_spectral_chart(AppDelegate* controller,
                                                                                         QWidget* parent)
{
    return new SpectralChart(*controller, parent);
}

extern "C" __attribute__((visibility("default"))) QWidget* labmatch_make_trend_chart(QWidget* parent)
{
    return new TrendChart(parent);
}

extern "C" __attribute__((visibility("default"))) void labmatch_set_trend_points(QWidget* chart,
                                                                                const TrialPoint* points,
                                                                                qsizetype count, double tolerance)
{
    // A null pointer or another kind of widget is ignored. The points are copied into a list, so
    // the caller's array need only last for the call.
    if (auto* trend = qobject_cast<TrendChart*>(chart))
        trend->setPoints(QList<TrialPoint>(points, points + count), tolerance);
}

extern "C" __attribute__((visibility("default"))) void labmatch_check_for_updates()
{
    Updater::sharedUpdater().checkForUpdates();
}

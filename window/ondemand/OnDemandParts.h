// The parts of the window that most sessions never use, whose libraries would
// otherwise be loaded and bound before the first paint: the spectral chart
// and the trend chart (QCustomPlot, Qt PrintSupport) and the update check (Qt Network). The
// window loads them from a module of their own on first use; tests link them.
#pragma once

#include "window/ondemand/TrialPoint.h"

#include <QList>

class AppDelegate;
class QWidget;

// A new chart window of the controller's spectra; none when the module cannot be loaded.
QWidget* makeSpectralChart(AppDelegate& controller, QWidget* parent);
// A new chart of a standard's trials over time, which signals
// trialChosen(qint64) for a click on a trial; none when the module cannot be loaded.
QWidget* makeTrendChart(QWidget* parent);
// Gives a chart made so its trials and tolerance.
void setTrendPoints(QWidget* chart, const QList<TrialPoint>& points, double tolerance);
// Starts a check with the shared updater.
void checkForUpdates();

// The module's entry points, which do the work.
inline constexpr const char* kOnDemandModuleFile = "labmatch-on-demand.so";
extern "C" QWidget* labmatch_make_spectral_chart(AppDelegate* controller, QWidget* parent);
extern "C" QWidget* labmatch_make_trend_chart(QWidget* parent);
extern "C" void labmatch_set_trend_points(QWidget* chart, const TrialPoint* points, qsizetype count, double tolerance);
extern "C" void labmatch_check_for_updates();

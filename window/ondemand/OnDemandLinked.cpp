// The parts linked into the same program, as the tests have them.
#include "window/ondemand/OnDemandParts.h"

QWidget* makeSpectralChart(AppDelegate& controller, QWidget* parent)
{
    return labmatch_make_spectral_chart(&controller, parent);
}

void checkForUpdates() { labmatch_check_for_updates(); }

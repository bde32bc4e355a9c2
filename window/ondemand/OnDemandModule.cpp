#include "window/ondemand/OnDemandParts.h"
#include "window/ondemand/SpectralChart.h"
#include "window/ondemand/Updater.h"

extern "C" __attribute__((visibility("default"))) QWidget* labmatch_make_spectral_chart(AppDelegate* controller,
                                                                                         QWidget* parent)
{
    return new SpectralChart(*controller, parent);
}

extern "C" __attribute__((visibility("default"))) void labmatch_check_for_updates()
{
    Updater::sharedUpdater().checkForUpdates();
}

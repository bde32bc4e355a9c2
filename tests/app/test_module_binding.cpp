// The program's modules as the program loads them: the window module on its
// own, the on-demand module against the window module's symbols. Every symbol
// is bound at once, so that a missing one fails here rather than on a user's
// first click on the chart or the update check.
#include "window/ondemand/OnDemandParts.h"
#include "app/WindowModule.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(ProgramModules, BindEverySymbolAndOfferTheirEntryPoints)
{
    void* window = dlopen(LABMATCH_WINDOW_MODULE, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(window, nullptr) << dlerror();
    EXPECT_NE(dlsym(window, kWindowEntryPoint), nullptr);

    void* onDemand = dlopen(LABMATCH_ON_DEMAND_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(onDemand, nullptr) << dlerror();
    for (const char* entry : {"labmatch_make_spectral_chart", "labmatch_make_trend_chart", "labmatch_set_trend_points",
                              "labmatch_check_for_updates"})
        EXPECT_NE(dlsym(onDemand, entry), nullptr) << entry;
}

} // namespace

// The report module as `labmatch report` loads it, on its own: every symbol
// bound at once, so that a missing one fails here rather than in a user's report.
#include "app/ReportModule.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(ReportModule, BindsEverySymbolAndOffersItsEntryPoint)
{
    void* report = dlopen(LABMATCH_REPORT_MODULE, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(report, nullptr) << dlerror();
    EXPECT_NE(dlsym(report, kReportEntryPoint), nullptr);
}

} // namespace

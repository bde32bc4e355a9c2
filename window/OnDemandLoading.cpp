// The parts loaded on first use from the module beside the window's own.
#include "window/ondemand/OnDemandParts.h"

#include <QtDebug>

#include <string>

#include <dlfcn.h>

namespace {

// The window module's folder, from where the loader mapped this function.
std::string moduleFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&moduleFolder), &info) || !info.dli_fname)
        return ".";
    const std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// An entry point of the module, loaded once; none, with a warning, when it cannot be.
void* entryPoint(const char* name)
{
    static void* const module = [] {
        const std::string path = moduleFolder() + '/' + kOnDemandModuleFile;
        void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle)
            qWarning().noquote() << "labmatch: cannot load" << QString::fromStdString(path) << ':' << dlerror();
        return handle;
    }();
    void* entry = module ? dlsym(module, name) : nullptr;
    if (module && !entry)
        qWarning().noquote() << "labmatch: the module lacks" << name;
    return entry;
}

} // namespace

QWidget* makeSpectralChart(AppDelegate& controller, QWidget* parent)
{
    const auto make = reinterpret_cast<decltype(&labmatch_make_spectral_chart)>(
        entryPoint("labmatch_make_spectral_chart"));
    return make ? make(&controller, parent) : nullptr;
}

QWidget* makeTrendChart(QWidget* parent)
{
    const auto make =
        reinterpret_cast<decltype(&labmatch_make_trend_chart)>(entryPoint("labmatch_make_trend_chart"));
    return make ? make(parent) : nullptr;
}

void setTrendPoints(QWidget* chart, const QList<TrialPoint>& points, double tolerance)
{
    if (const auto set =
            reinterpret_cast<decltype(&labmatch_set_trend_points)>(entryPoint("labmatch_set_trend_points")))
        set(chart, points.constData(), points.size(), tolerance);
}

void checkForUpdates()
{
    if (const auto check =
            reinterpret_cast<decltype(&labmatch_check_for_updates)>(entryPoint("labmatch_check_for_updates")))
        check();
}

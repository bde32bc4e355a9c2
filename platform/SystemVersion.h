// The system's version: here the running kernel's release, as uname tells it.
// Tests put a version of their own in its place.
#pragma once

#include <cstdint>
#include <functional>

// {0, 0, 0} stands for an unknown version.
struct SystemVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t bugfix = 0;
    friend bool operator==(const SystemVersion&, const SystemVersion&) = default;
};

namespace SystemVersions {

// The leading "major.minor.bugfix" numbers of a release text ("6.1.0-18-amd64"
// gives 6, 1, 0); a missing part counts 0, no leading number is unknown.
SystemVersion parseRelease(const char* release);
SystemVersion running();
// Replaces the source of running(); an empty function returns to uname.
void setSource(std::function<SystemVersion()> source);

} // namespace SystemVersions

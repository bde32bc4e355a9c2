#include "platform/SystemVersion.h"

#include <sys/utsname.h>

#include <cctype>
#include <limits>

namespace {

std::function<SystemVersion()>& source()
{
    static std::function<SystemVersion()> replacement;
    return replacement;
}

// The number at the text, advancing past it; none when no digit is there or it
// does not fit.
bool readNumber(const char*& text, std::int32_t& number)
{
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return false;
    }
    number = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

namespace SystemVersions {

SystemVersion parseRelease(const char* release)
{
    SystemVersion version;
    if (!readNumber(release, version.major))
        return {};
    if (*release == '.' && readNumber(++release, version.minor) && *release == '.')
        readNumber(++release, version.bugfix);
    return version;
}

SystemVersion running()
{
    if (source())
        return source()();
    utsname names{};
    if (uname(&names) != 0)
        return {};
    return parseRelease(names.release);
}

void setSource(std::function<SystemVersion()> replacement)
{
    source() = std::move(replacement);
}

} // namespace SystemVersions

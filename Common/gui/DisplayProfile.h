// The ICC profile of the main display, from the first source that has a usable
// one:
//   1. the preference "DisplayICCProfilePath" (UserDefaults) naming an ICC
//      profile file, for displays the desktop does not know how to profile;
//   2. the _ICC_PROFILE property of the X11 root window (the ICC Profiles in X
//      convention), when the application runs on X11;
//   3. the profile colord assigns to the primary display, over the system
//      D-Bus (Wayland sessions);
//   4. otherwise sRGB.
// A usable profile is an RGB profile Little CMS can convert to, relative
// colorimetric; a source without one is passed over.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class QDBusConnection;
struct xcb_connection_t;

inline constexpr char KPDisplayICCProfilePathKey[] = "DisplayICCProfilePath";

using KPDisplayProfileSource = std::function<std::vector<uint8_t>()>;

// Each source's profile bytes, empty when it has none.
std::vector<uint8_t> KPDisplayProfileFromPreference();
// Through the application's X11 connection; empty on any other platform.
std::vector<uint8_t> KPDisplayProfileFromX11RootWindow();
#if defined(LABMATCH_HAVE_XCB)
// The _ICC_PROFILE property of the first screen's root window.
std::vector<uint8_t> KPDisplayProfileFromX11RootWindow(xcb_connection_t* connection);
#endif
// Through the system bus.
std::vector<uint8_t> KPDisplayProfileFromColord();
// colord's default profile of the display device it marks primary (metadata
// OutputPriority "primary"), else of the first display device.
std::vector<uint8_t> KPDisplayProfileFromColord(const QDBusConnection& bus);

bool KPIsUsableDisplayProfile(const std::vector<uint8_t>& profile);
// The first usable profile of the sources, asked in order and no further than
// needed; empty when none has one.
std::vector<uint8_t> KPFirstUsableDisplayProfileOrNone(std::initializer_list<KPDisplayProfileSource> sources);
// The same, sRGB when none has one.
std::vector<uint8_t> KPFirstUsableDisplayProfile(std::initializer_list<KPDisplayProfileSource> sources);
// The display's own profile from the sources above, in their order; empty
// when none of them has one.
std::vector<uint8_t> KPMainDisplayOwnProfile();
// The display's own profile, else sRGB: what colours are shown through.
std::vector<uint8_t> KPMainDisplayProfile();

// KPExtras on the application object: its menus (the main menu is the menu bar
// of the main window, the application menu its first menu and Help its last), its name and
// icon from the bundle, the system version tests, front-process control,
// becoming a foreground application, launch at login and a stack-frame logger.
#pragma once

#include "platform/SystemVersion.h"

#include <QIcon>
#include <QString>

#include <cstdint>
#include <optional>

class QMenu;
class QMenuBar;

// The process here is the process id, in the low word.
struct ProcessSerialNumber {
    std::uint32_t highLongOfPSN = 0;
    std::uint32_t lowLongOfPSN = 0;
    friend bool operator==(const ProcessSerialNumber&, const ProcessSerialNumber&) = default;
};

// What transformToForegroundApplication found or did: -1 not yet known,
// 0 background, 1 foreground.
extern int gIsForegroundApplication;

namespace KPExtras {

// The menu bar of the first top-level main window that has one, or none.
QMenuBar* mainMenu();
// The submenu of the main menu's first item, or none.
QMenu* applicationMenu();
// The submenu of the main menu's last item, where desktops off the Mac put
// Help, or none.
QMenu* helpMenu();

// The bundle's display name, else its name.
std::optional<QString> name();
// The bundle's icon file, then that name in the icon theme, then the theme's
// generic application icon.
QIcon icon();
bool LSUIElementKey();
bool LSBackgroundOnlyKey();
// Rewrites the Info.plist's "LSUIElement" in the form it is stored in, then
// updates the installed desktop entry's database.
bool setLSUIElementInInfoPlist(bool flag);

SystemVersion currentSystemVersion();
bool isTiger();
bool isLeopard();
bool isSnowLeopard();
bool isLion();
bool isMountainLion();
bool isTigerOrNewer();
bool isLeopardOrNewer();
bool isSnowLeopardOrNewer();
bool isLionOrNewer();
bool isMountainLionOrNewer();
bool isSystemVersionOrNewer(const SystemVersion& requested);

ProcessSerialNumber processSerialNumber();
// Whether one of our windows is the active one.
bool isFrontProcess();
// Raise and activate our windows, the front one last; 0, or -600 (no such
// process: here, no window to bring) when there is none.
int makeFrontProcess();
int makeFrontProcessFrontWindowOnly();
int makeFrontProcessCausedByUser();
bool isForegroundApplication();
bool transformToForegroundApplication();

// On systems from 10.6.6 on, false without asking; otherwise (so here) the
// autostart entries.
bool launchAtLogin();
void setLaunchAtLogin(bool enabled);

// Logs the caller's frame in six lines: stack index, module, address, class,
// method and offset.
void logStack();
// The six lines for a frame line: the stack index and the module up to a
// space each, then the rest split at " -[]+?.,". In a line with fewer
// pieces the ones after the address are the last ones (a plain function has
// no class), and "(null)" stands for each missing piece.
void logStackFrameLine(const QString& frameLine);

} // namespace KPExtras

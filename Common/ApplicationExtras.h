// The application's menus, as the desktop sees them: the main menu is the menu
// bar of the main window, and the application menu its first menu.
#pragma once

class QMenu;
class QMenuBar;

namespace KPExtras {

// The menu bar of the first top-level main window that has one, or none.
QMenuBar* mainMenu();
// The submenu of the main menu's first item, or none.
QMenu* applicationMenu();

} // namespace KPExtras

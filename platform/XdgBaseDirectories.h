// The user's base folders of the XDG Base Directory specification. A variable
// that is unset, empty or holds a relative path is ignored, as the
// specification says, for the default under the home folder; Qt would take a
// relative one as given, against the current folder.
#pragma once

#include <QString>

namespace XdgBaseDirectories {

QString dataHome();   // $XDG_DATA_HOME, else ~/.local/share
QString configHome(); // $XDG_CONFIG_HOME, else ~/.config
QString cacheHome();  // $XDG_CACHE_HOME, else ~/.cache

} // namespace XdgBaseDirectories

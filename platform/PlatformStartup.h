// Qt aborts when no platform can be reached (no display, or one that does not
// answer). From holdPlatformMessages until releasePlatformMessages, around the
// application object's construction, the platform's messages are kept back
// and its fatal one becomes one line, "labmatch: FAILURE (why)", and exit status 2.
// Qt's word that XDG_RUNTIME_DIR is not set, and that it uses its own folder, is dropped.
#pragma once

#include <QString>

void holdPlatformMessages(const QString& failure);
// The messages kept back are logged after all.
void releasePlatformMessages();

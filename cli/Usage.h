// What the command line says of itself: its help, and the context every text
// of it is translated in.
#pragma once

#include <QString>

namespace cli {

QString tr(const char* text);

QString usage();

} // namespace cli

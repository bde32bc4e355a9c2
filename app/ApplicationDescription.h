// What the program says of itself to Qt — name and version — and the
// preference defaults, set before anything reads either: the same for the
// command line and the window program.
#pragma once

void describeApplication();

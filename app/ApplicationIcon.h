// The program's icon for its windows, in every size the icon theme has it,
// from the program itself so that it shows wherever labmatch was installed.
#pragma once

#include <QIcon>

QIcon applicationIcon();

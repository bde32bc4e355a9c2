// Colour science that leans on Qt: the layers forbid it.
#pragma once

#include "color/ColorBasics.h"
#include <QString>

// The whole colour science library.
#pragma once

#include "color/ChromaticityCCT.h"
#include "color/ColorBasics.h"
#include "color/ColorDifference.h"
#include "color/Spectra.h"

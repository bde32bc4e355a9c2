// The whole colour science library.
#pragma once

#include "color/CIELabLuv.h"
#include "color/ChromaticityCCT.h"
#include "color/ColorBasics.h"
#include "color/ColorDifference.h"
#include "color/CylindricalRGB.h"
#include "color/RGBEncoding.h"
#include "color/icc/ICCProfileSpaces.h"
#include "color/RGBWorkingSpaces.h"
#include "color/Reflectance.h"
#include "color/Spectra.h"

// Colour spaces from ICC profiles, read with Little CMS: a unit of its own so
// that what needs no profile links without it.
#pragma once

#include "color/RGBWorkingSpaces.h"

#include <cstdint>
#include <vector>

// The colour space of an ICC profile, its model read from the profile's header;
// Unknown for bytes that are not a profile.
ColorSpace colorspace_from_ICC_profile(std::vector<uint8_t> profile);

// From the colorants and white point of the space's ICC profile; the sRGB
// record's matrix when there is no space or no profile. A space whose model is
// not RGB leaves dst unchanged.
void RGB_to_XYZ_matrix_for_colorspace(Matrix3x3& dst, const ColorSpace* space);
void XYZ_to_RGB_matrix_for_colorspace(Matrix3x3& dst, const ColorSpace* space);

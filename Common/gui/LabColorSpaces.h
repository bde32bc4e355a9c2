// The process's two CIELAB colour spaces of the graphics layer, D50 and D65,
// and the conversion of their colours to an RGB profile such as the display's.
#pragma once

#include "Common/gui/GraphicsColor.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The shared spaces, white point from the 2° chromaticity of the illuminant
// record, black point (0, 0, 0), a* and b* in [-128, 128]. Made on first
// request and never released; none when creation fails, which the next
// request tries again. Not owned by the caller.
const CGColorSpace* CGColorSpaceD50Lab();
const CGColorSpace* CGColorSpaceD65Lab();

// The RGB, in [0, 1], of a colour of a Lab space through an RGB profile,
// relative colorimetric. L* is limited to [0, 100] and a*, b* to the space's
// range. None for a colour of another space or a profile that is not an RGB
// profile Little CMS can convert to.
std::optional<std::array<double, 3>> KPRGBFromLabColor(const CGColor& labColor, const std::vector<uint8_t>& rgbProfile);

// Whether the colour lies inside the RGB profile's gamut (to half an 8-bit
// step), before KPRGBFromLabColor brings it into [0, 1]; none where that
// conversion answers none.
std::optional<bool> KPLabColorFitsRGBProfile(const CGColor& labColor, const std::vector<uint8_t>& rgbProfile);

// CIELAB of measured reflectance against the perfect diffuser's white, and the
// range of CIELAB values a comparison can use.
#pragma once

#include "color/ColorBasics.h"
#include "color/Reflectance.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

// A CIELAB value that a comparison can use: finite and within ±1000. L* above
// 100 stays, as fluorescent samples measure.
bool isUsableLabValue(double value);

// CIELAB of a reflectance's XYZ against the chosen white; none for a spectrum the sums refused.
std::optional<ColorTuple> labOfXYZ(const ColorTuple& XYZ, IlluminantObserver choice);
std::optional<ColorTuple> labOfReflectance(const std::vector<spectral_nm_e>& spectrum, IlluminantObserver choice);

// CIELAB of reflectances sampled on even grids, each grid's weights made once:
// a document's spectra share one or a few.
class ReflectanceOnGrids {
public:
    explicit ReflectanceOnGrids(IlluminantObserver choice) : _choice(choice) {}
    std::optional<ColorTuple> labOf(uint32_t startNm, uint32_t increment, const double* values, std::size_t count);

private:
    IlluminantObserver _choice;
    std::map<std::tuple<uint32_t, uint32_t, std::size_t>, ReflectanceGridWeights> _weights;
};

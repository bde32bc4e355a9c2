// Tristimulus values of a document's spectra under whichever illuminant is
// asked for, each grid's weights made once: a document's spectra share one or
// a few grids, and a million of them are summed.
#pragma once

#include "color/ColorBasics.h"
#include "color/Reflectance.h"
#include "documents/CxfSpectra.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

class SpectrumSums {
public:
    // None for no spectrum, or one the sums refuse.
    std::optional<ColorTuple> XYZ(IlluminantObserver light, const std::optional<MeasuredSpectrum>& spectrum);

private:
    std::map<std::tuple<std::size_t, std::size_t, uint32_t, uint32_t, std::size_t>, ReflectanceGridWeights> weights_;
};

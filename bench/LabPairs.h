// The fixed set of CIELAB pairs the difference benchmarks run over, shared
// with the tests that hold the fast forms to their formulas.
#pragma once

#include "color/ColorBasics.h"

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using LabPair = std::pair<ColorTuple, ColorTuple>;

// Half the pairs are close matches, as a colour comparison sees them; the other
// half span the whole Lab gamut, neutrals and hue wrap-arounds included.
inline std::vector<LabPair> benchmark_lab_pairs(std::size_t count = 4096)
{
    std::mt19937_64 bits(20261218);
    // mt19937_64's output is fixed by the standard; the distributions are not.
    auto uniform = [&bits](double lo, double hi) { return lo + (hi - lo) * ((bits() >> 11) * 0x1.0p-53); };

    std::vector<LabPair> pairs;
    pairs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const ColorTuple reference = {uniform(0, 100), uniform(-128, 128), uniform(-128, 128), 1};
        ColorTuple sample;
        if (i % 2 == 0)
            sample = {reference.c1 + uniform(-3, 3), reference.c2 + uniform(-3, 3), reference.c3 + uniform(-3, 3), 1};
        else
            sample = {uniform(0, 100), uniform(-128, 128), uniform(-128, 128), 1};
        pairs.emplace_back(reference, sample);
    }
    return pairs;
}

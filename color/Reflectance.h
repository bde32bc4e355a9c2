// Tristimulus values of measured reflectance under a CIE illuminant with the
// CIE 1931 2° or the CIE 1964 10° observer, scaled so that the perfect
// reflecting diffuser has Y = 100. The daylights and A are summed as ASTM E308
// sums them, at 1 nm over the observer's range (360-830 nm for 2°, 380-780 nm
// for 10°): daylights from their basis functions, A from its Planck
// definition, the 10° observer's 5 nm table brought to 1 nm by the
// reflectances' polynomials. C and the fluorescent F1-F12 are tabulated at
// 5 nm only (F's mercury lines are no curve to interpolate), and they are
// summed at their 5 nm rows where table and observer overlap (C 360-780 nm
// for 2°, otherwise 380-780 nm): the sums that give their published white
// points (F11/2° Z 64.351 against 64.350; interpolated to 1 nm first, 64.264).
// The default choice is D50/2°, the one measurement documents give.
//
// Between samples the reflectance follows ASTM E2022's Lagrange polynomials
// (cubic on the two samples either side, quadratic in the first and last
// intervals, a line between just two samples): E308's weighting tables, and so
// the instruments' own figures, are made that way. Straight lines between 10 nm
// samples cut the peaks of saturated colours and miss those figures several
// times as far. Outside its range a reflectance keeps its end values, as E308
// has it.
#pragma once

#include "color/ColorBasics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum class Illuminant : uint8_t { D50, D55, D65, D75, A, C, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };
inline constexpr std::size_t kIlluminantCount = std::size_t(Illuminant::F12) + 1;
enum class Observer : uint8_t { CIE1931_2deg, CIE1964_10deg };

struct IlluminantObserver {
    Illuminant illuminant = Illuminant::D50;
    Observer observer = Observer::CIE1931_2deg;
    bool operator==(const IlluminantObserver&) const = default;
};

// Reflectance on a 0-1 scale, in ascending wavelengths at any spacing; XYZ on
// the scale of Y = 100, alpha 1. (0, 0, 0, 0) for no samples, wavelengths that
// repeat or descend, or a value that is not finite.
ColorTuple XYZ_from_reflectance_spectrum(IlluminantObserver choice, const spectral_nm_e* samples, uint64_t count);

// The illuminant's relative spectral power as its tables give it, every 5 nm
// over the rows it has (the daylights and A 360-830 nm, C 360-780, F1-F12
// 380-780), scaled to 100 at its largest: a fluorescent lamp's mercury lines
// tower over its 560 nm value.
std::vector<spectral_nm_e> relative_power_of_illuminant(Illuminant illuminant);

// The white that reflectances are judged against: the perfect diffuser under
// the same sums, alpha 1; for D50/2° about (96.42, 100, 82.51).
ColorTuple XYZ_of_perfect_diffuser(IlluminantObserver choice);

// The same sums for reflectances all sampled on one regular grid: the
// interpolation and the end hold are linear in the samples, so each sample
// gets one weight a tristimulus value, as ASTM E308's tables give them. Made
// once for a grid, they cost three products a sample. No weights for a zero
// step, no samples, or a grid beyond 32-bit wavelengths.
struct ReflectanceGridWeights {
    uint32_t first = 0;
    uint32_t step = 0;
    std::vector<ColorTriple> perSample;
};
ReflectanceGridWeights weights_for_reflectance_grid(IlluminantObserver choice, uint32_t first, uint32_t step,
                                                    uint64_t count);

// XYZ as XYZ_from_reflectance_spectrum gives it for the grid's wavelengths
// under the weights' own choice, to rounding; (0, 0, 0, 0) for another number
// of values than the grid's, or a value that is not finite.
ColorTuple XYZ_from_reflectance_values(const ReflectanceGridWeights& weights, const double* values,
                                                uint64_t count);
// The same for values kept as 32-bit floats, as documents keep their spectra.
ColorTuple XYZ_from_reflectance_values(const ReflectanceGridWeights& weights, const float* values, uint64_t count);

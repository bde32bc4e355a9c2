// Spectra of CIE daylight and black bodies, their integration against the
// CIE 1931 2° observer, the CIE spectral tables and the white points of the
// standard illuminants.
#pragma once

#include "color/ColorBasics.h"

#include <array>
#include <cstdint>

struct StandardIlluminant {
    const char* description;
    Chromaticity xy_2deg;
    Chromaticity xy_10deg;
};

extern const StandardIlluminant gStandardIlluminant_A;
extern const StandardIlluminant gStandardIlluminant_B;
extern const StandardIlluminant gStandardIlluminant_C;
extern const StandardIlluminant gStandardIlluminant_D50;
extern const StandardIlluminant gStandardIlluminant_D55;
extern const StandardIlluminant gStandardIlluminant_D65;
extern const StandardIlluminant gStandardIlluminant_D75;
extern const StandardIlluminant gStandardIlluminant_E;
extern const StandardIlluminant gStandardIlluminant_F1;
extern const StandardIlluminant gStandardIlluminant_F2;
extern const StandardIlluminant gStandardIlluminant_F3;
extern const StandardIlluminant gStandardIlluminant_F4;
extern const StandardIlluminant gStandardIlluminant_F5;
extern const StandardIlluminant gStandardIlluminant_F6;
extern const StandardIlluminant gStandardIlluminant_F7;
extern const StandardIlluminant gStandardIlluminant_F8;
extern const StandardIlluminant gStandardIlluminant_F9;
extern const StandardIlluminant gStandardIlluminant_F10;
extern const StandardIlluminant gStandardIlluminant_F11;
extern const StandardIlluminant gStandardIlluminant_F12;

// Colour-matching functions x̄, ȳ, z̄ at one wavelength.
struct StandardObserverSample {
    int32_t wavelength;
    double x;
    double y;
    double z;
};

// Daylight basis functions at one wavelength.
struct SLambdaSample {
    int32_t wavelength;
    double S0;
    double S1;
    double S2;
};

inline constexpr int32_t gNumCIE1931StandardObserver2deg_1nm = 471;   // 360-830 nm, 1 nm
extern const StandardObserverSample gCIE1931StandardObserver2deg_1nm[gNumCIE1931StandardObserver2deg_1nm];

inline constexpr int32_t gNumCIE1964StandardObserver10deg_5nm = 81;   // 380-780 nm, 5 nm
extern const StandardObserverSample gCIE1964StandardObserver10deg_5nm[gNumCIE1964StandardObserver10deg_5nm];

inline constexpr int32_t gNumStandardIlluminantSpectrum_A = 97;       // 300-780 nm, 5 nm
extern const spectral_nm_e gStandardIlluminantSpectrum_A[gNumStandardIlluminantSpectrum_A];

inline constexpr int32_t gNumStandardIlluminantSpectrum_D65 = 107;    // 300-830 nm, 5 nm
extern const spectral_nm_e gStandardIlluminantSpectrum_D65[gNumStandardIlluminantSpectrum_D65];

inline constexpr int32_t gNumStandardIlluminantSpectrum_C = 97;       // 300-780 nm, 5 nm
extern const spectral_nm_e gStandardIlluminantSpectrum_C[gNumStandardIlluminantSpectrum_C];

// The relative spectral power of the fluorescent illuminants F1 to F12 at one wavelength.
struct FluorescentSample {
    int32_t wavelength;
    std::array<double, 12> F;
};
inline constexpr int32_t gNumStandardIlluminantSpectra_F = 81;        // 380-780 nm, 5 nm
extern const FluorescentSample gStandardIlluminantSpectra_F[gNumStandardIlluminantSpectra_F];

inline constexpr int32_t gNumSLambdaConstants = 107;                  // 300-830 nm, 5 nm
extern const SLambdaSample gSLambdaConstants[gNumSLambdaConstants];

// CIE daylight locus; (0, 0) outside 4000-25000 K.
Chromaticity xy_from_CIE_D_illuminant_temp(double T);

// The creators answer a calloc'ed array of (max - min) / step + 1 samples that
// the caller frees, or null for a rejected range, a zero step or a failed
// allocation. The spectrum is 1 at 560 nm when 560 nm is sampled.
spectral_nm_e* create_spectrum_for_CIE_D_illuminant_xy(uint32_t min, uint32_t max, uint32_t step,
                                                       double x, double y);
spectral_nm_e* create_spectrum_for_CIE_D_illuminant_temp(uint32_t min, uint32_t max, uint32_t step,
                                                         double T);
spectral_nm_e* create_spectrum_for_black_body_temp(uint32_t min, uint32_t max, uint32_t step,
                                                   double T);

// An illuminant at 1 nm, row for row with the 2° observer table, 100 at 560 nm.
using Spectrum1nm = std::array<spectral_nm_e, gNumCIE1931StandardObserver2deg_1nm>;

// CIE daylight of a nominal temperature (5000 for D50, 6500 for D65, ...) built
// as the CIE tabulates its standard daylights: the temperature on the revised
// c2 scale, M1 and M2 rounded to three decimals, linear between 5 nm rows.
// The temperature must lie on the daylight locus, 4000-25000 K.
Spectrum1nm spectrum_of_CIE_daylight_1nm(double nominalTemperature);
// D50 of spectrum_of_CIE_daylight_1nm, made on the first call.
const Spectrum1nm& spectrum_of_CIE_D50_1nm();
// CIE standard illuminant A from its Planck definition over the whole range:
// the 5 nm table stops at 780 nm.
Spectrum1nm spectrum_of_CIE_A_1nm();

// Normalised to Y = 1 with alpha 1; (0, 0, 0, 0) for a spectrum outside
// 360-830 nm or of fewer than two samples.
ColorTuple XYZ_from_spectrum(const spectral_nm_e* samples, uint64_t count);
ColorTuple XYZ_from_black_body_temp(double T);

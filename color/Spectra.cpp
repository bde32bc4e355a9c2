/*
 * Holds white-point chromaticities and turns colour temperatures into spectra, and spectra into
 * tristimulus values. A daylight goes from temperature to chromaticity, then to two weights, then
 * to a weighted sum of tabulated S0, S1 and S2 rows; black bodies and illuminant A come straight
 * from Planck's law. Functions that take a wavelength range return a calloc'd array that the
 * caller must release with free, or null on failure, with 560 nm scaled to 1. Those that return
 * Spectrum1nm start at 360 nm in 1 nm steps and have 100 at 560 nm. The XYZ functions integrate
 * against the 2° observer table and normalise to Y = 1.
 */
#include "color/Spectra.h"

#include <array>
#include <cmath>
#include <cstdlib>

// White points (CIE 15), 2° then 10°.
const StandardIlluminant gStandardIlluminant_A = {
    "Illuminant A - Incandescent, Tungsten-Filament Lamp", {0.44757, 0.40745}, {0.45117, 0.40594}};
const StandardIlluminant gStandardIlluminant_B = {
    "Illuminant B - Direct Sunlight at Noon (obsolete)", {0.34842, 0.35161}, {0.3498, 0.3527}};
const StandardIlluminant gStandardIlluminant_C = {
    "Illuminant C - Shady Daylight at Noon (Average, North Sky Daylight) (obsolete)",
    {0.31006, 0.31616},
    {0.31039, 0.31905}};
const StandardIlluminant gStandardIlluminant_D50 = {
    "Illuminant D50 - Horizon Light, ICC Profile PCS", {0.34567, 0.3585}, {0.34773, 0.35952}};
const StandardIlluminant gStandardIlluminant_D55 = {
    "Illuminant D55 - Mid-Morning, Mid-Afternoon Daylight", {0.33242, 0.34743}, {0.33411, 0.34877}};
const StandardIlluminant gStandardIlluminant_D65 = {
    "Illuminant D65 - 2° Observer, Noon Daylight, Television, sRGB Color Space",
    {0.31271, 0.32902},
    {0.31382, 0.331}};
const StandardIlluminant gStandardIlluminant_D75 = {
    "Illuminant D75 - North Sky Daylight", {0.29902, 0.31485}, {0.29968, 0.3174}};
// Equal energy gives X = Y = Z for either observer, hence exact thirds in both pairs.
const StandardIlluminant gStandardIlluminant_E = {
    "Illuminant E - Equal Energy", {1.0 / 3.0, 1.0 / 3.0}, {1.0 / 3.0, 1.0 / 3.0}};
const StandardIlluminant gStandardIlluminant_F1 = {
    "Illuminant F1 - Daylight Fluorescent (CCT 6430K, CRI 76)", {0.3131, 0.33727}, {0.31811, 0.33559}};
const StandardIlluminant gStandardIlluminant_F2 = {
    "Illuminant F2 - Cool White Fluorescent (CCT 4230K, CRI 64)", {0.37208, 0.37529}, {0.37925, 0.36733}};
const StandardIlluminant gStandardIlluminant_F3 = {
    "Illuminant F3 - White Fluorescent (CCT 3450K, CRI 57)", {0.4091, 0.3943}, {0.41761, 0.38324}};
const StandardIlluminant gStandardIlluminant_F4 = {
    "Illuminant F4 - Warm White Fluorescent (CCT 2940K, CRI 51)", {0.44018, 0.40329}, {0.4492, 0.39074}};
const StandardIlluminant gStandardIlluminant_F5 = {
    "Illuminant F5 - Daylight Fluorescent (CCT 6350K, CRI 72)", {0.31379, 0.34531}, {0.31975, 0.34246}};
const StandardIlluminant gStandardIlluminant_F6 = {
    "Illuminant F6 - Lite White Fluorescent (CCT 4150K, CRI 59)", {0.3779, 0.38835}, {0.3866, 0.37847}};
const StandardIlluminant gStandardIlluminant_F7 = {
    "Illuminant F7 - D65 Simulator, Daylight Simulator (CCT 6500K, CRI 90)",
    {0.31292, 0.32933},
    {0.31569, 0.3296}};
const StandardIlluminant gStandardIlluminant_F8 = {
    "Illuminant F8 - D50 simulator, Sylvania F40 Design 50 (CCT 5000K, CRI 95)",
    {0.34588, 0.35875},
    {0.34902, 0.35939}};
const StandardIlluminant gStandardIlluminant_F9 = {
    "Illuminant F9 - Cool White Deluxe Fluorescent (CCT 4150K, CRI 90)", {0.37417, 0.37281}, {0.37829, 0.37045}};
const StandardIlluminant gStandardIlluminant_F10 = {
    "Illuminant F10 - Philips TL85, Ultralume 50 (CCT 5000K, CRI 81)", {0.34609, 0.35986}, {0.3509, 0.35444}};
const StandardIlluminant gStandardIlluminant_F11 = {
    "Illuminant F11 - Philips TL84, Ultralume 40 (CCT 4000K, CRI 83)", {0.38052, 0.37713}, {0.38541, 0.37123}};
const StandardIlluminant gStandardIlluminant_F12 = {
    "Illuminant F12 - Philips TL83, Ultralume 30 (CCT 3000K, CRI 83)", {0.43695, 0.40441}, {0.44256, 0.39717}};

namespace {

// Row 0 of the 1 nm observer table and element 0 of a Spectrum1nm both stand for this wavelength,
// so row numbers are wavelength minus 360.
constexpr uint32_t kObserverFirstNm = 360;
constexpr uint32_t kObserverLastNm = 830;
// Rows of gSLambdaConstants are found as (nm - 300) / 5: 560 nm is row 52.
constexpr uint32_t kSLambdaFirstNm = 300;
constexpr uint32_t kSLambdaStepNm = 5;

// Zero-filled samples min, min + step, ... for (max - min) / step + 1 samples.
spectral_nm_e* allocate_spectrum(uint32_t min, uint32_t max, uint32_t step, uint32_t* count)
{
    *count = (max - min) / step + 1;
    // The division above rounds down, so a max that is off the grid is not sampled: 300 to 312 by
    // 5 gives three samples, the last at 310. The count is set even when the allocation fails, so
    // callers must test the pointer.
    auto* spectrum = static_cast<spectral_nm_e*>(std::calloc(*count, sizeof(spectral_nm_e)));
    if (spectrum)
        for (uint32_t i = 0; i < *count; ++i)
            spectrum[i].wavelength = min + i * step;
    return spectrum;
}

// Scaled to 1 at 560 nm when 560 nm is sampled; left as it is otherwise.
void normalize_at_560(spectral_nm_e* spectrum, uint32_t count)
{
    // Stays 1 when the grid steps over 560 nm, as 385 nm by 10 does (555, then 565); the values
    // then keep their absolute scale.
    double normalizer = 1.0;
    for (uint32_t i = 0; i < count; ++i)
        if (spectrum[i].wavelength == 560)
            normalizer = 1.0 / spectrum[i].value;
    for (uint32_t i = 0; i < count; ++i)
        spectrum[i].value *= normalizer;
}

// Tristimulus values normalised to Y = 1, alpha 1.
ColorTuple normalized_to_Y(double X, double Y, double Z) { return {X / Y, 1.0, Z / Y, 1.0}; }

// The weights of S1 and S2 in the daylight of chromaticity (x, y).
struct DaylightWeights {
    double M1;
    double M2;
};

DaylightWeights daylight_weights_from_xy(double x, double y)
{
    const double M = 0.0241 + 0.2562 * x - 0.7341 * y;
    return {(-1.3515 - 1.7703 * x + 5.9114 * y) / M, (0.03 - 31.4424 * x + 30.0717 * y) / M};
}

// The CIE tabulates its standard daylights with the weights rounded to three
// decimals; the tables, not the formula, are the reference.
double rounded_to_three_decimals(double v) { return std::round(v * 1000.0) / 1000.0; }

// S0 has a fixed weight of 1, so the table sets the scale: at 560 nm the result is 100 whatever
// the weights.
double daylight_at(const SLambdaSample& s, DaylightWeights w) { return s.S0 + w.M1 * s.S1 + w.M2 * s.S2; }

} // namespace

// Returns (0, 0) for a temperature outside the two fitted ranges;
// create_spectrum_for_CIE_D_illuminant_temp relies on that as its failure mark.
Chromaticity xy_from_CIE_D_illuminant_temp(double T)
{
    // Nominal 6500 K becomes about 6503.6 K, which gives x ≈ 0.3127 and y ≈ 0.3291.
    const double Tp = T * 1.000556328233658; // 1.4388 / 1.4380: c2 as revised since the tables
    const double Tp2 = Tp * Tp, Tp3 = Tp2 * Tp;
    double x;
    // The limits apply to the corrected temperature, not to the argument: 7000 K becomes about
    // 7003.9 and takes the second polynomial, and 25000 K becomes about 25013.9 and is refused. A
    // NaN fails both tests and also yields (0, 0).
    if (4000.0 <= Tp && Tp <= 7000.0)
        x = -4.607e9 / Tp3 + 2.9678e6 / Tp2 + 99.11 / Tp + 0.244063;
    else if (7000.0 < Tp && Tp <= 25000.0)
        x = -2.0064e9 / Tp3 + 1.9018e6 / Tp2 + 247.48 / Tp + 0.23704;
    else
        return {0.0, 0.0};
    return {x, -3.0 * x * x + 2.87 * x - 0.275};
}

spectral_nm_e* create_spectrum_for_CIE_D_illuminant_xy(uint32_t min, uint32_t max, uint32_t step, double x,
                                                       double y)
{
    // Checked before allocating, because the sample count divides by step and subtracts unsigned
    // wavelengths. The limits of 300 and 830 nm keep the row index within rows 0 to 106 of the S
    // table.
    if (step == 0 || min >= max || min < 300 || max > 830)
        return nullptr;
    uint32_t count;
    spectral_nm_e* spectrum = allocate_spectrum(min, max, step, &count);
    if (!spectrum)
        return nullptr;

    const DaylightWeights weights = daylight_weights_from_xy(x, y);

    // Rows advance by whole table steps; the step and min are meant to be
    // multiples of 5, and the row never passes max's own row.
    uint32_t k = (min - kSLambdaFirstNm) / kSLambdaStepNm;
    // For 380 nm by 10, k starts at row 16 and moves two rows a sample.
    for (uint32_t i = 0; i < count; ++i, k += step / kSLambdaStepNm)
        spectrum[i].value = daylight_at(gSLambdaConstants[k], weights);
    // Brings 560 nm from 100 down to 1, unlike the 1 nm daylights, which keep 100.
    normalize_at_560(spectrum, count);
    return spectrum;
}

// The weights are used unrounded here, so the curve can differ slightly in shape from
// spectrum_of_CIE_daylight_1nm at the same temperature.
spectral_nm_e* create_spectrum_for_CIE_D_illuminant_temp(uint32_t min, uint32_t max, uint32_t step, double T)
{
    const Chromaticity xy = xy_from_CIE_D_illuminant_temp(T);
    if (xy.x == 0.0 || xy.y == 0.0)
        return nullptr;
    return create_spectrum_for_CIE_D_illuminant_xy(min, max, step, xy.x, xy.y);
}

// The temperature must be one that xy_from_CIE_D_illuminant_temp accepts, since its (0, 0) result
// is not tested here.
Spectrum1nm spectrum_of_CIE_daylight_1nm(double nominalTemperature)
{
    const Chromaticity xy = xy_from_CIE_D_illuminant_temp(nominalTemperature);
    const DaylightWeights raw = daylight_weights_from_xy(xy.x, xy.y);
    const DaylightWeights weights = {rounded_to_three_decimals(raw.M1), rounded_to_three_decimals(raw.M2)};

    // 1 nm rows from the 5 nm ones on either side, as the CIE interpolates
    // its daylights; S0 is 100 and S1, S2 are 0 at 560 nm, so no scaling.
    constexpr uint32_t kFirstRow = (kObserverFirstNm - kSLambdaFirstNm) / kSLambdaStepNm;
    Spectrum1nm spectrum{};
    for (uint32_t i = 0; i < spectrum.size(); ++i) {
        // For i = 203, which is 563 nm, row is 12 + 40 = 52 (560 nm) and within is 3, so the value
        // lies 3/5 of the way to the 565 nm row.
        const uint32_t row = kFirstRow + i / kSLambdaStepNm, within = i % kSLambdaStepNm;
        const double below = daylight_at(gSLambdaConstants[row], weights);
        spectrum[i].wavelength = kObserverFirstNm + i;
        // A wavelength that falls on a table row takes it directly, so 830 nm never needs the row
        // after it.
        spectrum[i].value = within == 0 ? below
                                        : blend(below, daylight_at(gSLambdaConstants[row + 1], weights),
                                                double(within) / kSLambdaStepNm);
    }
    return spectrum;
}

const Spectrum1nm& spectrum_of_CIE_D50_1nm()
{
    // Built on the first call and shared by later ones; the returned reference stays valid until
    // the program ends.
    static const Spectrum1nm table = spectrum_of_CIE_daylight_1nm(5000.0);
    return table;
}

Spectrum1nm spectrum_of_CIE_A_1nm()
{
    // CIE 15's definition: Planck's law at 2848 K with c2 = 1.435e-2 m·K, which
    // is the 2856 K of today's c2 = 1.4388e-2; it reproduces the 5 nm table.
    constexpr double c2OverT = 1.435e7 / 2848.0; // in nm
    // Dividing by Planck's value at 560 nm cancels the first radiation constant and makes that
    // sample exactly 100, so no normalising pass follows.
    const double at560 = std::exp(c2OverT / 560.0) - 1.0;
    Spectrum1nm spectrum{};
    for (uint32_t i = 0; i < spectrum.size(); ++i) {
        const double nm = kObserverFirstNm + i;
        spectrum[i].wavelength = kObserverFirstNm + i;
        spectrum[i].value = 100.0 * std::pow(560.0 / nm, 5.0) * at560 / (std::exp(c2OverT / nm) - 1.0);
    }
    return spectrum;
}

spectral_nm_e* create_spectrum_for_black_body_temp(uint32_t min, uint32_t max, uint32_t step, double T)
{
    // No table is read, so the range may run past the daylights' 830 nm, up to 1000 nm.
    if (step == 0 || min >= max || max > 1000)
        return nullptr;
    uint32_t count;
    spectral_nm_e* spectrum = allocate_spectrum(min, max, step, &count);
    if (!spectrum)
        return nullptr;

    constexpr double c1 = 3.74183e-16; // first radiation constant, W·m²
    constexpr double c2 = 0.014388;    // second radiation constant, m·K
    for (uint32_t i = 0; i < count; ++i) {
        // Wavelengths go to metres to match c2: at 560 nm and 5000 K the exponent is 0.014388 /
        // 0.0028, about 5.14.
        const double lambda = spectrum[i].wavelength * 1e-9;
        spectrum[i].value = c1 / (kPi * std::pow(lambda, 5.0) * (std::exp(c2 / (lambda * T)) - 1.0));
    }
    // When 560 nm is sampled, c1 and pi cancel here and only the curve's shape remains.
    normalize_at_560(spectrum, count);
    return spectrum;
}

ColorTuple XYZ_from_spectrum(const spectral_nm_e* samples, uint64_t count)
{
    constexpr ColorTuple kRejected = {0.0, 0.0, 0.0, 0.0};
    if (!samples || count < 2 || samples[0].wavelength < kObserverFirstNm ||
        samples[count - 1].wavelength > kObserverLastNm)
        return kRejected;

    // Rows are read from the first wavelength in steps of the first spacing;
    // a spectrum whose rows would leave the table is rejected, not read past it.
    constexpr int64_t kLastRow = gNumCIE1931StandardObserver2deg_1nm - 1;
    // Signed 64-bit, so that descending wavelengths give a negative spacing instead of wrapping
    // round. Only the first two samples set it; the wavelengths between them and the last are not
    // compared with it.
    const int64_t spacing = int64_t{samples[1].wavelength} - int64_t{samples[0].wavelength};
    const int64_t firstRow = int64_t{samples[0].wavelength} - kObserverFirstNm;
    if (firstRow > kLastRow)
        return kRejected;
    // With zero spacing every sample reads firstRow, already checked, so the count needs no limit.
    if (spacing != 0) {
        // Bounding the count first keeps the product below from overflowing. For 380 to 780 nm by
        // 10, firstRow is 20 and lastRow is 20 + 40 * 10 = 420.
        if (count - 1 > static_cast<uint64_t>(kLastRow))
            return kRejected;
        const int64_t lastRow = firstRow + static_cast<int64_t>(count - 1) * spacing;
        if (lastRow < 0 || lastRow > kLastRow)
            return kRejected;
    }

    double X = 0.0, Y = 0.0, Z = 0.0;
    int64_t row = firstRow;
    for (uint64_t i = 0; i < count; ++i, row += spacing) {
        // Trapezoidal rule: the end samples count half. The spacing is left out because it is a
        // common factor that the division by Y removes.
        const double weight = (i == 0 || i == count - 1) ? 0.5 : 1.0;
        const StandardObserverSample& cmf = gCIE1931StandardObserver2deg_1nm[row];
        const double value = samples[i].value;
        X += cmf.x * weight * value;
        Y += cmf.y * weight * value;
        Z += cmf.z * weight * value;
    }
    // The spectrum's own scale cancels too, so relative and absolute values give the same result.
    return normalized_to_Y(X, Y, Z);
}

ColorTuple XYZ_from_black_body_temp(double T)
{
    // Planck's law with c1L = 2hc² and c2 = hc/k at full precision.
    constexpr double c1L = 1.1910428681415875e-16;
    // Slightly different from the rounded 0.014388 in create_spectrum_for_black_body_temp, so the
    // two routes do not agree to the last digits. Only c2 affects the result, as c1L cancels in
    // the normalisation.
    constexpr double c2 = 0.014387769599838155;
    double X = 0.0, Y = 0.0, Z = 0.0;
    // Evaluates Planck's law at each observer row, so no spectrum is allocated and the full 1 nm
    // range is summed.
    for (int32_t i = 0; i < gNumCIE1931StandardObserver2deg_1nm; ++i) {
        const StandardObserverSample& cmf = gCIE1931StandardObserver2deg_1nm[i];
        const double weight = (i == 0 || i == gNumCIE1931StandardObserver2deg_1nm - 1) ? 0.5 : 1.0;
        const double lambda = cmf.wavelength * 1e-9;
        const double value = c1L / ((std::exp(c2 / (lambda * T)) - 1.0) * std::pow(lambda, 5.0));
        X += cmf.x * weight * value;
        Y += cmf.y * weight * value;
        Z += cmf.z * weight * value;
    }
    return normalized_to_Y(X, Y, Z);
}

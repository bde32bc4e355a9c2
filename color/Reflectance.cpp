#include "color/Reflectance.h"

#include "color/Spectra.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <span>
#include <vector>

namespace {

bool is_measured_reflectance(const spectral_nm_e* samples, uint64_t count)
{
    if (!samples || count == 0)
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        if (!std::isfinite(samples[i].value))
            return false;
        if (i > 0 && samples[i].wavelength <= samples[i - 1].wavelength)
            return false;
    }
    return true;
}

// The Lagrange polynomial through two to four samples, each value divided once
// by its denominator: at() is then products only.
class LagrangePolynomial {
public:
    LagrangePolynomial() = default;
    LagrangePolynomial(const spectral_nm_e* nodes, uint64_t n) : n_(n)
    {
        for (uint64_t i = 0; i < n; ++i) {
            wavelengths_[i] = nodes[i].wavelength;
            double denominator = 1.0;
            for (uint64_t j = 0; j < n; ++j)
                if (j != i)
                    denominator *= double(nodes[i].wavelength) - double(nodes[j].wavelength);
            scaled_[i] = nodes[i].value / denominator;
        }
    }

    double at(double nm) const
    {
        double sum = 0.0;
        for (uint64_t i = 0; i < n_; ++i) {
            double term = scaled_[i];
            for (uint64_t j = 0; j < n_; ++j)
                if (j != i)
                    term *= nm - wavelengths_[j];
            sum += term;
        }
        return sum;
    }

private:
    uint64_t n_ = 0;
    std::array<double, 4> wavelengths_{};
    std::array<double, 4> scaled_{};
};

// A reflectance read at ascending wavelengths in one walk over its samples:
// the end values beyond them, and between samples[k] and samples[k + 1] the
// polynomial on the samples k - 1 to k + 2, as many of them as there are, made
// once an interval.
class ReflectanceWalk {
public:
    ReflectanceWalk(const spectral_nm_e* samples, uint64_t count) : samples_(samples), count_(count) {}

    double at(uint32_t nm)
    {
        if (nm <= samples_[0].wavelength)
            return samples_[0].value;
        while (k_ + 1 < count_ && samples_[k_ + 1].wavelength <= nm)
            ++k_;
        if (k_ + 1 == count_ || nm == samples_[k_].wavelength)
            return samples_[k_].value;
        if (polynomialFor_ != k_) {
            const uint64_t first = k_ == 0 ? 0 : k_ - 1;
            const uint64_t last = k_ + 2 < count_ ? k_ + 2 : count_ - 1;
            polynomial_ = LagrangePolynomial(samples_ + first, last - first + 1);
            polynomialFor_ = k_;
        }
        return polynomial_.at(nm);
    }

private:
    const spectral_nm_e* samples_;
    uint64_t count_;
    uint64_t k_ = 0; // the last sample at or below the wavelength last read
    uint64_t polynomialFor_ = count_;
    LagrangePolynomial polynomial_;
};

// The samples a reflectance on a regular grid is read from at a wavelength,
// with their coefficients, as ReflectanceWalk reads it: the end sample beyond
// the grid, a sample alone where the wavelength falls on it, otherwise the
// Lagrange basis polynomials of the samples k - 1 to k + 2, each divided once
// by its denominator and then multiplied out in node order, as
// LagrangePolynomial does for a value of 1.
template <typename Add>
void add_coefficients_on_grid(uint32_t first, uint32_t step, uint64_t count, uint32_t nm, Add add)
{
    if (nm <= first) {
        add(0, 1.0);
        return;
    }
    const uint64_t k = std::min<uint64_t>((nm - first) / step, count - 1);
    const auto wavelength = [&](uint64_t j) { return double(first + j * step); };
    if (k + 1 == count || nm == first + k * step) {
        add(k, 1.0);
        return;
    }
    const uint64_t lo = k == 0 ? 0 : k - 1;
    const uint64_t hi = k + 2 < count ? k + 2 : count - 1;
    for (uint64_t j = lo; j <= hi; ++j) {
        double denominator = 1.0;
        for (uint64_t m = lo; m <= hi; ++m)
            if (m != j)
                denominator *= wavelength(j) - wavelength(m);
        double term = 1.0 / denominator;
        for (uint64_t m = lo; m <= hi; ++m)
            if (m != j)
                term *= double(nm) - wavelength(m);
        add(j, term);
    }
}

// An illuminant times each colour-matching function at 1 nm, scaled by
// k = 100 / Σ S ȳ: the one pass over a reflectance is then three products a
// wavelength.
struct WeightedRow {
    uint32_t nm;
    ColorTriple w;
};

struct TristimulusWeights {
    std::vector<WeightedRow> rows;
    ColorTuple white;
};

// The 10° observer's 5 nm table brought to 1 nm by the same Lagrange
// polynomials as the reflectances: E308's 10° whites come out to their last
// decimal, where straight lines between rows miss D65/10°'s Z by 0.02.
std::vector<StandardObserverSample> observer_10deg_1nm()
{
    constexpr uint32_t kFirst = 380, kStep = 5, kLast = 780;
    std::vector<StandardObserverSample> rows;
    for (uint32_t nm = kFirst; nm <= kLast; ++nm) {
        StandardObserverSample row{int32_t(nm), 0.0, 0.0, 0.0};
        add_coefficients_on_grid(kFirst, kStep, gNumCIE1964StandardObserver10deg_5nm, nm,
                                 [&](uint64_t j, double coefficient) {
                                     const StandardObserverSample& cmf = gCIE1964StandardObserver10deg_5nm[j];
                                     row.x += cmf.x * coefficient;
                                     row.y += cmf.y * coefficient;
                                     row.z += cmf.z * coefficient;
                                 });
        rows.push_back(row);
    }
    return rows;
}

std::vector<StandardObserverSample> observer_1nm(Observer observer)
{
    if (observer == Observer::CIE1964_10deg)
        return observer_10deg_1nm();
    return {gCIE1931StandardObserver2deg_1nm, gCIE1931StandardObserver2deg_1nm + gNumCIE1931StandardObserver2deg_1nm};
}

Spectrum1nm illuminant_1nm(Illuminant illuminant)
{
    switch (illuminant) {
    case Illuminant::D55: return spectrum_of_CIE_daylight_1nm(5500.0);
    case Illuminant::D65: return spectrum_of_CIE_daylight_1nm(6500.0);
    case Illuminant::D75: return spectrum_of_CIE_daylight_1nm(7500.0);
    case Illuminant::A: return spectrum_of_CIE_A_1nm();
    default: return spectrum_of_CIE_D50_1nm();
    }
}

bool isTabulatedAt5nm(Illuminant illuminant) { return illuminant >= Illuminant::C; }

// C or a fluorescent illuminant at a wavelength of its 5 nm table.
double tabulated_power(Illuminant illuminant, int32_t nm)
{
    if (illuminant == Illuminant::C)
        return gStandardIlluminantSpectrum_C[(nm - gStandardIlluminantSpectrum_C[0].wavelength) / 5].value;
    const std::size_t lamp = std::size_t(illuminant) - std::size_t(Illuminant::F1);
    return gStandardIlluminantSpectra_F[(nm - gStandardIlluminantSpectra_F[0].wavelength) / 5].F[lamp];
}

} // namespace

std::vector<spectral_nm_e> relative_power_of_illuminant(Illuminant illuminant)
{
    std::vector<spectral_nm_e> power;
    if (isTabulatedAt5nm(illuminant)) {
        const int32_t first = illuminant == Illuminant::C ? 360 : gStandardIlluminantSpectra_F[0].wavelength;
        for (int32_t nm = first; nm <= 780; nm += 5)
            power.push_back({uint32_t(nm), tabulated_power(illuminant, nm)});
    } else {
        const Spectrum1nm spectrum = illuminant_1nm(illuminant);
        for (std::size_t i = 0; i < spectrum.size(); i += 5)
            power.push_back(spectrum[i]);
    }
    double largest = 0;
    for (const spectral_nm_e& sample : power)
        largest = std::max(largest, sample.value);
    for (spectral_nm_e& sample : power)
        sample.value = largest > 0 ? 100.0 * sample.value / largest : 0.0;
    return power;
}

namespace {

// The observer's rows at the 5 nm wavelengths the illuminant's table has.
std::vector<StandardObserverSample> observer_5nm_for(Illuminant illuminant, Observer observer)
{
    if (observer == Observer::CIE1964_10deg)
        return {gCIE1964StandardObserver10deg_5nm,
                gCIE1964StandardObserver10deg_5nm + gNumCIE1964StandardObserver10deg_5nm};
    const int32_t first = illuminant == Illuminant::C ? 360 : gStandardIlluminantSpectra_F[0].wavelength;
    std::vector<StandardObserverSample> rows;
    for (const StandardObserverSample& cmf :
         std::span(gCIE1931StandardObserver2deg_1nm, gNumCIE1931StandardObserver2deg_1nm))
        if (cmf.wavelength >= first && cmf.wavelength <= 780 && cmf.wavelength % 5 == 0)
            rows.push_back(cmf);
    return rows;
}

// An illuminant's power at each of the observer's rows it is summed over.
struct SummedRows {
    std::vector<StandardObserverSample> observer;
    std::vector<double> power;
};

SummedRows summed_rows(IlluminantObserver choice)
{
    SummedRows rows;
    if (isTabulatedAt5nm(choice.illuminant)) {
        rows.observer = observer_5nm_for(choice.illuminant, choice.observer);
        for (const StandardObserverSample& cmf : rows.observer)
            rows.power.push_back(tabulated_power(choice.illuminant, cmf.wavelength));
        return rows;
    }
    const Spectrum1nm illuminant = illuminant_1nm(choice.illuminant);
    rows.observer = observer_1nm(choice.observer);
    for (const StandardObserverSample& cmf : rows.observer)
        rows.power.push_back(illuminant[cmf.wavelength - illuminant[0].wavelength].value);
    return rows;
}

TristimulusWeights tristimulus_weights(IlluminantObserver choice)
{
    const SummedRows summed = summed_rows(choice);
    double sumSy = 0.0;
    for (std::size_t i = 0; i < summed.observer.size(); ++i)
        sumSy += summed.power[i] * summed.observer[i].y;
    const double k = 100.0 / sumSy;

    // The white is summed as a reflectance of 1 would be, so that one gives
    // exactly this white.
    TristimulusWeights weights{{}, {}};
    double X = 0.0, Y = 0.0, Z = 0.0;
    for (std::size_t i = 0; i < summed.observer.size(); ++i) {
        const StandardObserverSample& cmf = summed.observer[i];
        const double kS = k * summed.power[i];
        const ColorTriple w = {kS * cmf.x, kS * cmf.y, kS * cmf.z};
        weights.rows.push_back({uint32_t(cmf.wavelength), w});
        X += w.c1;
        Y += w.c2;
        Z += w.c3;
    }
    weights.white = {X, Y, Z, 1.0};
    return weights;
}

constexpr size_t kObservers = 2;
constexpr size_t kChoices = kIlluminantCount * kObservers;

size_t index_of(IlluminantObserver choice)
{
    return size_t(choice.illuminant) * kObservers + size_t(choice.observer);
}

// Each choice's weights, made when it is first asked for.
const TristimulusWeights& weights_of(IlluminantObserver choice)
{
    static std::array<std::once_flag, kChoices> made;
    static std::array<TristimulusWeights, kChoices> all;
    const size_t index = index_of(choice);
    std::call_once(made[index], [&] { all[index] = tristimulus_weights(choice); });
    return all[index];
}

} // namespace

ColorTuple XYZ_from_reflectance_spectrum(IlluminantObserver choice, const spectral_nm_e* samples, uint64_t count)
{
    if (!is_measured_reflectance(samples, count))
        return {0.0, 0.0, 0.0, 0.0};

    ReflectanceWalk reflectance(samples, count);
    double X = 0.0, Y = 0.0, Z = 0.0;
    for (const WeightedRow& row : weights_of(choice).rows) {
        const double r = reflectance.at(row.nm);
        X += row.w.c1 * r;
        Y += row.w.c2 * r;
        Z += row.w.c3 * r;
    }
    return {X, Y, Z, 1.0};
}

ColorTuple XYZ_of_perfect_diffuser(IlluminantObserver choice) { return weights_of(choice).white; }

ReflectanceGridWeights weights_for_reflectance_grid(IlluminantObserver choice, uint32_t first, uint32_t step,
                                                    uint64_t count)
{
    if (step == 0 || count == 0 || (UINT32_MAX - first) / step < count - 1)
        return {first, step, {}};
    // The interpolation is linear in the samples: at each wavelength of the sums
    // the reflectance is a combination of at most four samples, and each such
    // sample's weights gain that wavelength's weights times its coefficient.
    // One pass over the sums, whatever the number of samples.
    ReflectanceGridWeights weights{first, step, std::vector<ColorTriple>(count)};
    for (const WeightedRow& row : weights_of(choice).rows) {
        add_coefficients_on_grid(first, step, count, row.nm, [&](uint64_t j, double coefficient) {
            ColorTriple& sample = weights.perSample[j];
            sample.c1 += row.w.c1 * coefficient;
            sample.c2 += row.w.c2 * coefficient;
            sample.c3 += row.w.c3 * coefficient;
        });
    }
    return weights;
}

namespace {

template <typename Value>
ColorTuple XYZ_of_values(const ReflectanceGridWeights& weights, const Value* values, uint64_t count)
{
    if (!values || count == 0 || count != weights.perSample.size())
        return {0.0, 0.0, 0.0, 0.0};
    double X = 0.0, Y = 0.0, Z = 0.0;
    for (uint64_t i = 0; i < count; ++i) {
        const double value = values[i];
        if (!std::isfinite(value))
            return {0.0, 0.0, 0.0, 0.0};
        const ColorTriple& w = weights.perSample[i];
        X += w.c1 * value;
        Y += w.c2 * value;
        Z += w.c3 * value;
    }
    return {X, Y, Z, 1.0};
}

} // namespace

ColorTuple XYZ_from_reflectance_values(const ReflectanceGridWeights& weights, const double* values, uint64_t count)
{
    return XYZ_of_values(weights, values, count);
}

ColorTuple XYZ_from_reflectance_values(const ReflectanceGridWeights& weights, const float* values, uint64_t count)
{
    return XYZ_of_values(weights, values, count);
}

// Colour differences and spectral integration, side by side with Little CMS's
// CIEDE2000 and CMC on the same pairs in the same run.
#include "bench/LabPairs.h"
#include "color/ColorDifference.h"
#include "color/Spectra.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Built on the first call and kept, so the difference benchmarks and report_agreement work on
// identical values. main calls report_agreement first, so the set already exists when timing
// starts.
const std::vector<LabPair>& pairs()
{
    static const std::vector<LabPair> kPairs = benchmark_lab_pairs();
    return kPairs;
}

cmsCIELab cms_lab(const ColorTuple& lab) { return {lab.c1, lab.c2, lab.c3}; }

// The same pairs in the same order, converted once and kept, so later passes read ready cmsCIELab
// values.
const std::vector<std::pair<cmsCIELab, cmsCIELab>>& cms_pairs()
{
    static const auto kPairs = [] {
        std::vector<std::pair<cmsCIELab, cmsCIELab>> out;
        for (const auto& [ref, smp] : pairs())
            out.emplace_back(cms_lab(ref), cms_lab(smp));
        return out;
    }();
    return kPairs;
}

// One iteration is a pass over the whole set. The callable's type is a template parameter, so the
// compiler can inline the lambda into the loop.
template <typename Difference>
void run_over_pairs(benchmark::State& state, const Difference& difference)
{
    for (auto _ : state) {
        double sum = 0;
        for (const auto& [ref, smp] : pairs())
            sum += difference(ref, smp);
        // Without a visible use of the sum, the optimiser could drop the differences being timed.
        benchmark::DoNotOptimize(sum);
    }
    // Items are single differences: with 4096 pairs, 1000 iterations count as 4,096,000.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs().size()));
}

template <typename Difference>
void run_over_cms_pairs(benchmark::State& state, const Difference& difference)
{
    for (auto _ : state) {
        double sum = 0;
        for (const auto& [ref, smp] : cms_pairs())
            sum += difference(&ref, &smp);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cms_pairs().size()));
}

void BM_delta_E_Lab_CIE2000(benchmark::State& state)
{
    run_over_pairs(state, [](const ColorTuple& a, const ColorTuple& b) { return delta_E_Lab_CIE2000(a, b); });
}

void BM_cmsCIE2000DeltaE(benchmark::State& state)
{
    run_over_cms_pairs(state, [](const cmsCIELab* a, const cmsCIELab* b) { return cmsCIE2000DeltaE(a, b, 1, 1, 1); });
}

void BM_delta_E_Lab_CMC(benchmark::State& state)
{
    // BM_cmsCMCdeltaE passes the same 2 and 1, its lightness and chroma weights, so the two
    // timings are comparable.
    run_over_pairs(state, [](const ColorTuple& a, const ColorTuple& b) { return delta_E_Lab_CMC(a, b, 2, 1); });
}

// Both colours are converted to LCh inside the timed loop, so the figure includes two conversions
// a pair.
void BM_delta_E_LCh_CMC_from_Lab(benchmark::State& state)
{
    run_over_pairs(state, [](const ColorTuple& a, const ColorTuple& b) {
        return delta_E_LCh_CMC(LCHab_from_Lab(a), LCHab_from_Lab(b), 2, 1);
    });
}

void BM_cmsCMCdeltaE(benchmark::State& state)
{
    run_over_cms_pairs(state, [](const cmsCIELab* a, const cmsCIELab* b) { return cmsCMCdeltaE(a, b, 2, 1); });
}

void BM_XYZ_from_spectrum(benchmark::State& state)
{
    // Filtered before the loop, so only the integration is timed; entries below 360 are left out.
    std::vector<spectral_nm_e> d65;
    for (const spectral_nm_e& s : gStandardIlluminantSpectrum_D65)
        if (s.wavelength >= 360)
            d65.push_back(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(XYZ_from_spectrum(d65.data(), d65.size()));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_delta_E_Lab_CIE2000);
BENCHMARK(BM_cmsCIE2000DeltaE);
BENCHMARK(BM_delta_E_Lab_CMC);
BENCHMARK(BM_delta_E_LCh_CMC_from_Lab);
BENCHMARK(BM_cmsCMCdeltaE);
BENCHMARK(BM_XYZ_from_spectrum);

// Little CMS weights CMC by its first argument, as we weight by the reference:
// say so in the report, from the pairs themselves, so a mismatch is visible.
void report_agreement()
{
    double worstCMC = 0, worstSwapped = 0, worst2000 = 0;
    for (const auto& [ref, smp] : pairs()) {
        const cmsCIELab r = cms_lab(ref), s = cms_lab(smp);
        const double ours = delta_E_Lab_CMC(ref, smp, 2, 1);
        // Relative to our value: 2.0 against 2.0002 gives 1e-4. Where both are zero the quotient
        // is NaN, and std::max then keeps its first argument, the maximum so far.
        worstCMC = std::max(worstCMC, std::fabs(cmsCMCdeltaE(&r, &s, 2, 1) - ours) / ours);
        // CMC is not symmetric, so exchanging the arguments should give a clearly larger figure
        // than the line above if both sides weight by the reference.
        worstSwapped = std::max(worstSwapped, std::fabs(cmsCMCdeltaE(&s, &r, 2, 1) - ours) / ours);
        const double ours2000 = delta_E_Lab_CIE2000(ref, smp);
        worst2000 = std::max(worst2000, std::fabs(cmsCIE2000DeltaE(&r, &s, 1, 1, 1) - ours2000) / ours2000);
    }
    char text[160];
    std::snprintf(text, sizeof text, "CMC %.1e (reference first) vs %.1e (swapped); CIEDE2000 %.1e", worstCMC,
                  worstSwapped, worst2000);
    benchmark::AddCustomContext("pairs", std::to_string(pairs().size()));
    benchmark::AddCustomContext("largest relative difference from Little CMS", text);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before RunSpecifiedBenchmarks, which prints the custom context at the head of its
    // report.
    report_agreement();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; whatever is left over ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

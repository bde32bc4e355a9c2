// Reading CGATS.17 measurement text whose colours are computed from spectra,
// beside reading the same measurements written as CxF3 in the same run: the
// ratio of the two medians tells what the text form costs against the XML one.
#include "GeneratedDocuments.h"
#include "app/CxfImport.h"

namespace {

template <QString (*make)(int patches)>
void BM_read(benchmark::State& state)
{
    const GeneratedDocument& measured = generatedDocument<make>(int(state.range(0)));
    for (auto _ : state) {
        CxfReading reading = readCXFDocument(measured.bytes);
        benchmark::DoNotOptimize(reading);
        if (!std::holds_alternative<CxfDocument>(reading) ||
            std::get<CxfDocument>(reading).patches.size() != state.range(0)) {
            state.SkipWithError("the document did not give every patch");
            return;
        }
    }
    setDocumentFigures(state, measured);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_read<cxf3Measurements>)->Name("BM_readCxf3")->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read<cgatsMeasurements>)->Name("BM_readCgats")->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Importing a CxF3 measurement file whose colours must be computed from their
// spectra (as i1Profiler-style M0 files are), beside bare expat (empty
// handlers) on the same bytes in the same run; and the same measurements as
// CGATS.17 text, whose ratio to the CxF3 import tells what the text form costs
// against the XML one. Figures are per byte of the document as written.
#include "GeneratedDocuments.h"
#include "documents/CxfImport.h"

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

void BM_bareExpat(benchmark::State& state)
{
    parseWithBareExpat(state, generatedDocument<cxf3Measurements>(int(state.range(0))));
}

} // namespace

BENCHMARK(BM_bareExpat)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read<cxf3Measurements>)->Name("BM_readCXFDocument")->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read<cgatsMeasurements>)->Name("BM_readCgats")->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

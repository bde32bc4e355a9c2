// Importing a CxF3 measurement file whose colours must be computed from their
// spectra (as i1Profiler-style M0 files are), beside bare expat (empty
// handlers) on the same bytes in the same run. Figures are per byte of the
// document as written.
#include "GeneratedDocuments.h"
#include "app/CxfImport.h"

namespace {

QString object(int patch, Measurements& measurements)
{
    QString spectrum;
    for (int i = 0; i < 36; ++i)
        spectrum += QString::number(measurements.next(0.002, 0.95), 'f', 6) + (i < 35 ? " " : "");
    return QStringLiteral("\t\t\t<cc:Object ObjectType=\"M0_Measurement\" Name=\"M0_Measurement%1\" Id=\"c%1\">\n"
                          "\t\t\t\t<cc:CreationDate>2025-08-12T16:21:16+01:00</cc:CreationDate>\n"
                          "\t\t\t\t<cc:ColorValues>\n"
                          "\t\t\t\t\t<cc:ReflectanceSpectrum StartWL=\"380\" ColorSpecification=\"M0\">%2"
                          "</cc:ReflectanceSpectrum>\n"
                          "\t\t\t\t</cc:ColorValues>\n"
                          "\t\t\t</cc:Object>\n")
        .arg(patch + 1)
        .arg(spectrum);
}

QString cxf3Measurements(int patches)
{
    QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n"
                                      "\t<cc:FileInformation><cc:Description>Bench</cc:Description>"
                                      "</cc:FileInformation>\n"
                                      "\t<cc:Resources>\n\t\t<cc:ObjectCollection>\n");
    Measurements measurements;
    for (int patch = 0; patch < patches; ++patch)
        document += object(patch, measurements);
    return document + QStringLiteral("\t\t</cc:ObjectCollection>\n\t\t<cc:ColorSpecificationCollection>\n"
                                     "\t\t\t<cc:ColorSpecification Id=\"M0\"><cc:MeasurementSpec>"
                                     "<cc:WavelengthRange StartWL=\"380\" Increment=\"10\"/></cc:MeasurementSpec>"
                                     "</cc:ColorSpecification>\n"
                                     "\t\t</cc:ColorSpecificationCollection>\n\t</cc:Resources>\n</cc:CxF>\n");
}

void BM_readCXFDocument(benchmark::State& state)
{
    const GeneratedDocument& measured = generatedDocument<cxf3Measurements>(int(state.range(0)));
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
}

void BM_bareExpat(benchmark::State& state)
{
    parseWithBareExpat(state, generatedDocument<cxf3Measurements>(int(state.range(0))));
}

} // namespace

BENCHMARK(BM_bareExpat)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readCXFDocument)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// The XML reader on CxF-like projects, beside bare expat (empty handlers) on the
// same bytes in the same run. Every figure is per byte of the document as
// written, indentation included; the counter tree_bytes_per_document_byte is the
// heap the finished tree holds, over the document's size.
#include "GeneratedDocuments.h"
#include "xml/XMLReader.h"

#include <malloc.h>

namespace {

// Writes 31 points, from 400 to 700 in steps of 10, and takes one value from measurements for
// each.
QString reflectancePoints(Measurements& measurements)
{
    QString points;
    for (int i = 0; i < 31; ++i)
        points += QStringLiteral("        <CxF:ReflectancePoint Wavelength=\"%1\">%2</CxF:ReflectancePoint>\n")
                      .arg(400 + 10 * i)
                      .arg(measurements.next(0.02, 0.95), 0, 'f', 6);
    return points;
}

QString color(int patch, Measurements& measurements)
{
    // The three coordinates are taken into locals first, which fixes their order ahead of the 31
    // values that reflectancePoints() takes. A patch thus uses 34 values in all.
    const double l = measurements.next(20, 95);
    const double a = measurements.next(-60, 60);
    const double b = measurements.next(-60, 60);
    return QStringLiteral("    <CxF:Color ColorName=\"Patch %1\">\n"
                          "      <CxF:ColorSpaceCIELab>\n"
                          "        <CxF:L>%2</CxF:L>\n"
                          "        <CxF:A>%3</CxF:A>\n"
                          "        <CxF:B>%4</CxF:B>\n"
                          "      </CxF:ColorSpaceCIELab>\n"
                          "      <CxF:ColorSpaceSpectral>\n")
               .arg(patch + 1)
               .arg(l, 0, 'f', 2)
               .arg(a, 0, 'f', 2)
               .arg(b, 0, 'f', 2)
        + reflectancePoints(measurements)
        + QStringLiteral("      </CxF:ColorSpaceSpectral>\n"
                         "    </CxF:Color>\n");
}

QString cxfProject(int patches)
{
    QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<CxF:CxF xmlns:CxF=\"http://colorexchangeformat.com/v2\">\n"
                                      "<CxF:Palette>\n"
                                      "  <CxF:ColorSet ColorSetName=\"Bench\">\n");
    // One source serves the whole document, so each patch goes on from where the previous one
    // stopped instead of repeating its values.
    Measurements measurements;
    for (int patch = 0; patch < patches; ++patch)
        document += color(patch, measurements);
    return document + QStringLiteral("  </CxF:ColorSet>\n</CxF:Palette>\n</CxF:CxF>\n");
}

// Adds the bytes malloc has handed out from its arenas to those it has mapped separately. Large
// blocks are usually mapped, so the first figure alone would miss them.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double treeBytesPerDocumentByte(const GeneratedDocument& document)
{
    const size_t before = heapInUse();
    const std::optional<QVariantMap> tree = XMLReader::dictionaryForXMLString(document.text, nullptr);
    // The tree is still alive at this second reading, while whatever the parser has already freed
    // is no longer counted. A tree of 6 MB from a document of 2 MB gives 3.
    return double(heapInUse() - before) / double(document.bytes.size());
}

void BM_dictionaryForXMLString(benchmark::State& state)
{
    const GeneratedDocument& document = generatedDocument<cxfProject>(int(state.range(0)));
    for (auto _ : state) {
        // The tree is destroyed at the end of each pass, so the time includes freeing it as well
        // as building it.
        std::optional<QVariantMap> tree = XMLReader::dictionaryForXMLString(document.text, nullptr);
        benchmark::DoNotOptimize(tree);
    }
    setDocumentFigures(state, document);
    // This parses the document once more, after the timed loop, so the heap readings do not
    // disturb the timing.
    state.counters["tree_bytes_per_document_byte"] = treeBytesPerDocumentByte(document);
}

// Reads the encoded bytes instead of the QString; set beside BM_dictionaryForXMLString, it shows
// what the form of the input costs.
void BM_dictionaryForXMLData(benchmark::State& state)
{
    const GeneratedDocument& document = generatedDocument<cxfProject>(int(state.range(0)));
    for (auto _ : state) {
        std::optional<QVariantMap> tree = XMLReader::dictionaryForXMLData(document.bytes, nullptr);
        benchmark::DoNotOptimize(tree);
    }
    setDocumentFigures(state, document);
}

void BM_bareExpat(benchmark::State& state)
{
    // The generator and the sizes must stay the same as in the two reader benchmarks, or the rates
    // no longer compare.
    parseWithBareExpat(state, generatedDocument<cxfProject>(int(state.range(0))));
}

} // namespace

BENCHMARK(BM_bareExpat)->Arg(10)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dictionaryForXMLString)->Arg(10)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dictionaryForXMLData)->Arg(10)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

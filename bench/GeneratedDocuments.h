// What the document benchmarks share: made-up measurements, each generated
// document kept as text and as the UTF-8 bytes bare expat is given, and bare
// expat itself (empty handlers) as the yardstick.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdint>
#include <map>
#include <memory>

// Measured values hardly ever repeat; a small linear congruential generator
// stands in for them.
class Measurements {
public:
    double next(double low, double high)
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return low + (high - low) * double(state >> 11) / double(uint64_t(1) << 53);
    }

private:
    uint64_t state = 1;
};

// CxF3 measurement files whose colours must be computed from their spectra (as
// i1Profiler-style M0 files are), written piece by piece to sink(QString), so
// that the largest need not be held as text.
template <typename Sink>
void writeCxf3Document(Sink&& sink, int patches, int valuesPerSpectrum)
{
    sink(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n"
                        "\t<cc:FileInformation><cc:Description>Bench</cc:Description>"
                        "</cc:FileInformation>\n"
                        "\t<cc:Resources>\n\t\t<cc:ObjectCollection>\n"));
    Measurements measurements;
    for (int patch = 0; patch < patches; ++patch) {
        QString spectrum;
        for (int i = 0; i < valuesPerSpectrum; ++i)
            spectrum += QString::number(measurements.next(0.002, 0.95), 'f', 6) + (i + 1 < valuesPerSpectrum ? " " : "");
        sink(QStringLiteral("\t\t\t<cc:Object ObjectType=\"M0_Measurement\" Name=\"M0_Measurement%1\" Id=\"c%1\">\n"
                            "\t\t\t\t<cc:CreationDate>2025-08-12T16:21:16+01:00</cc:CreationDate>\n"
                            "\t\t\t\t<cc:ColorValues>\n"
                            "\t\t\t\t\t<cc:ReflectanceSpectrum StartWL=\"380\" ColorSpecification=\"M0\">%2"
                            "</cc:ReflectanceSpectrum>\n"
                            "\t\t\t\t</cc:ColorValues>\n"
                            "\t\t\t</cc:Object>\n")
                 .arg(patch + 1)
                 .arg(spectrum));
    }
    sink(QStringLiteral("\t\t</cc:ObjectCollection>\n\t\t<cc:ColorSpecificationCollection>\n"
                        "\t\t\t<cc:ColorSpecification Id=\"M0\"><cc:MeasurementSpec>"
                        "<cc:WavelengthRange StartWL=\"380\" Increment=\"10\"/></cc:MeasurementSpec>"
                        "</cc:ColorSpecification>\n"
                        "\t\t</cc:ColorSpecificationCollection>\n\t</cc:Resources>\n</cc:CxF>\n"));
}

// So many patches of 36 values each, 380 to 730 nm.
inline QString cxf3Measurements(int patches)
{
    QString document;
    writeCxf3Document([&document](const QString& piece) { document += piece; }, patches, 36);
    return document;
}

// The same measurements as CGATS.17 text, as instrument software exports them:
// a SPECTRAL_NM_ field a wavelength, one data set a line; written piece by
// piece to sink(QString).
template <typename Sink>
void writeCgatsDocument(Sink&& sink, int patches)
{
    constexpr int kValues = 36;
    QString head = QStringLiteral("CGATS.17\nORIGINATOR\t\"Bench\"\nDESCRIPTOR\t\"Bench\"\n"
                                  "NUMBER_OF_FIELDS\t%1\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tSAMPLE_NAME")
                       .arg(kValues + 2);
    for (int i = 0; i < kValues; ++i)
        head += QStringLiteral("\tSPECTRAL_NM_%1").arg(380 + 10 * i);
    sink(head + QStringLiteral("\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t%1\nBEGIN_DATA\n").arg(patches));
    Measurements measurements;
    for (int patch = 0; patch < patches; ++patch) {
        QString line = QStringLiteral("%1\t\"M0_Measurement%1\"").arg(patch + 1);
        for (int i = 0; i < kValues; ++i)
            line += u'\t' + QString::number(measurements.next(0.002, 0.95), 'f', 6);
        sink(line + u'\n');
    }
    sink(QStringLiteral("END_DATA\n"));
}

inline QString cgatsMeasurements(int patches)
{
    QString document;
    writeCgatsDocument([&document](const QString& piece) { document += piece; }, patches);
    return document;
}

struct GeneratedDocument {
    QString text;
    QByteArray bytes;
};

// The document of so many patches that make() writes, made once.
template <QString (*make)(int patches)>
const GeneratedDocument& generatedDocument(int patches)
{
    static std::map<int, GeneratedDocument> documents;
    auto known = documents.find(patches);
    if (known == documents.end()) {
        QString text = make(patches);
        QByteArray bytes = text.toUtf8();
        known = documents.emplace(patches, GeneratedDocument{std::move(text), std::move(bytes)}).first;
    }
    return known->second;
}

// Figures per byte of the document as written, indentation included.
inline void setDocumentFigures(benchmark::State& state, const GeneratedDocument& document)
{
    state.SetBytesProcessed(state.iterations() * document.bytes.size());
    state.counters["document_bytes"] = double(document.bytes.size());
}

inline void XMLCALL ignoreStart(void*, const XML_Char*, const XML_Char**) {}
inline void XMLCALL ignoreEnd(void*, const XML_Char*) {}
inline void XMLCALL ignoreCharacters(void*, const XML_Char*, int) {}

inline void parseWithBareExpat(benchmark::State& state, const GeneratedDocument& document)
{
    for (auto _ : state) {
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                                  &XML_ParserFree);
        XML_SetElementHandler(parser.get(), ignoreStart, ignoreEnd);
        XML_SetCharacterDataHandler(parser.get(), ignoreCharacters);
        const XML_Status status =
            XML_Parse(parser.get(), document.bytes.constData(), int(document.bytes.size()), XML_TRUE);
        benchmark::DoNotOptimize(status);
    }
    setDocumentFigures(state, document);
}

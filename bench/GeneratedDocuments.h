// What the document benchmarks share: made-up measurements, each generated
// document kept as text and as the UTF-8 bytes bare expat is given, and bare
// expat itself (empty handlers) as the yardstick.
#pragma once

#include <QByteArray>
#include <QString>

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

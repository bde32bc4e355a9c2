// Any bytes as a document, read whole and in pieces: nothing may crash, leak
// or trip a sanitizer, and where the pieces break must not change the reading.
#include "app/CxfDocumentStream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Where expat reports a fault can depend on where its input breaks (junk after
// the root element, say): for bad XML only the verdict must agree.
std::string summary(const CxfReading& reading)
{
    if (const auto* refusal = std::get_if<CxfRefusal>(&reading)) {
        if (refusal->reason == CxfRefusal::Reason::InvalidXML && refusal->logLine.startsWith("Invalid XML data"))
            return "Invalid XML data";
        return (refusal->logLine + '|' + refusal->alertMessage).toStdString();
    }
    const CxfDocument& document = std::get<CxfDocument>(reading);
    QString text = document.name.value_or(QString()) + QString::number(document.skipped);
    for (const CxfPatch& patch : document.patches)
        text += QStringLiteral("|%1 %2 %3 %4").arg(patch.name).arg(patch.lab.c1).arg(patch.lab.c2).arg(patch.lab.c3);
    return text.toStdString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string whole = summary(readCXFDocument(QByteArray::fromRawData(bytes, qsizetype(size))));

    // The piece size comes from the input, so that the fuzzer explores it too.
    const size_t piece = size > 0 ? 1 + data[size - 1] % 97 : 1;
    CxfDocumentStream stream;
    for (size_t at = 0; at < size; at += piece)
        if (!stream.append(bytes + at, std::min(piece, size - at)))
            break;
    const std::string pieces = summary(stream.finish());
    if (pieces != whole)
    {
        std::fprintf(stderr, "whole: %s\nin pieces of %zu: %s\n", whole.c_str(), piece, pieces.c_str());
        std::abort();
    }
    return 0;
}

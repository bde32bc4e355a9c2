// Any bytes as a document, read whole and in pieces: nothing may crash, leak
// or trip a sanitizer, and where the pieces break must not change the reading
// (for bad XML, its verdict).
#include "documents/CxfDocumentStream.h"
#include "tests/documents/ReadingSummary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string whole = readingSummary(readCXFDocument(QByteArray::fromRawData(bytes, qsizetype(size))), false);

    // The piece size comes from the input, so that the fuzzer explores it too.
    const size_t piece = size > 0 ? 1 + data[size - 1] % 97 : 1;
    CxfDocumentStream stream;
    for (size_t at = 0; at < size; at += piece)
        if (!stream.append(bytes + at, std::min(piece, size - at)))
            break;
    const std::string pieces = readingSummary(stream.finish(), false);
    if (pieces != whole) {
        std::fprintf(stderr, "whole: %s\nin pieces of %zu: %s\n", whole.c_str(), piece, pieces.c_str());
        std::abort();
    }
    return 0;
}

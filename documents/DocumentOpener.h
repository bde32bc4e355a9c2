// The one way a document is read from a path, whatever brought the path (the
// command line, a drop, a promised file): a regular file, or where the caller
// allows streams (the command line does) a FIFO or a pipe too, read in pieces.
// The open never blocks, whatever the path names, and the reading can be
// cancelled between pieces.
#pragma once

#include "documents/CxfImport.h"

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

// Asked between pieces; true stops the reading with a Cancelled refusal.
using CancelCheck = std::function<bool()>;

// What is read besides a regular file. A stream is read as it comes, waiting
// for a FIFO's writer; a device or a folder is refused whichever is chosen.
enum class StreamsRead { No, Yes };

// A refusal of reason Unreadable says why the path gives no document.
CxfReading readCXFDocumentAtPath(const QString& path, const CancelCheck& cancelled = {},
                                 const CxfReadingChoice& choice = {}, StreamsRead streams = StreamsRead::No);

// The document on standard input (a regular file, a pipe, a FIFO or a socket),
// under the same limits as one at a path; a terminal is refused at once.
CxfReading readCXFDocumentFromStandardInput(const CxfReadingChoice& choice = {});

// Whether the path names a regular file whose first 4 KiB are XML after an
// optional byte-order mark and white space, or begin with a CGATS identifier:
// a refusal that says why not, or
// none. Only those bytes are read, so the answer is quick for a file of any size.
std::optional<CxfRefusal> refusalBySniffing(const QString& path);

// The same look at bytes in hand (a pasted text): whether their first 4 KiB
// begin as XML or as CGATS text.
bool beginsAsDocument(std::string_view bytes);

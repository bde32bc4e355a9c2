// CxF3 (ISO 17972), which current instrument and colour-library software
// writes, read as expat streams it.
#pragma once

#include "documents/FormReading.h"

#include <memory>
#include <optional>
#include <string>

// A document whose root is a CxF3 "CxF" in that namespace (any prefix, or the
// default namespace), read as it streams. Namespace processing stays off: the
// prefix is the one the root binds to the namespace.
std::unique_ptr<FormReader> newCxF3Reader(const CxfReadingChoice& choice);

// The prefix (with its colon; empty for the default namespace) that a root's
// own attributes bind to the CxF3 namespace and that names it "CxF"; none for
// any other root.
std::optional<std::string> cxf3PrefixOfRoot(const char* name, const char* const* attributes);

// CGATS.17 text (the ASCII exchange of ISO 28178, ArgyllCMS's .ti3 and what
// instrument software exports) read into the same patches as the CxF forms:
// each data set is a patch, each table with colour fields a measurement condition.
#pragma once

#include "documents/FormReading.h"

#include <memory>
#include <optional>
#include <string_view>

// Whether text that starts with these bytes is CGATS: its first word (after an
// optional UTF-8 byte-order mark) is "CGATS.xx", "IT8.7/x", or ArgyllCMS's
// "CTI1", "CTI2", "CTI3". None while too few bytes are there to tell; whole
// says that no more will come.
std::optional<bool> startsWithCgatsIdentifier(std::string_view head, bool whole);

// Reads the text as it streams, holding only the values it uses: the
// scale of spectral fields whose names say none is decided by the whole file.
std::unique_ptr<FormReader> newCgatsReader(const CxfReadingChoice& choice);

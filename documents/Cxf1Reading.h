// CxF 1.0, which colour-library software still writes: its samples' spectra.
#pragma once

#include "documents/Document.h"

#include <QVariantMap>

#include <optional>

// A tree whose root is a CxF 1.0 "CXF"; none otherwise.
std::optional<CxfReading> readCxF1Document(const QVariantMap& tree, const CxfReadingChoice& choice);

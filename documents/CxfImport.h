// Reading a CxF document's colour, free of any user interface, so that the
// window and the command line take the same colours from the same documents.
#pragma once

#include "documents/Document.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

using CxfImport = std::variant<CxfColor, CxfRefusal>;

// Any of the three forms, from the document's bytes in the encoding it declares
// (UTF-8 when it declares none).
CxfReading readCXFDocument(const QByteArray& bytes, const CxfReadingChoice& choice = {});

// The average of all patches (no index), or the patch at a 0-based index, with
// its label. An index out of range gives the average.
CxfColor colorOfDocument(const CxfDocument& document, std::optional<qsizetype> patch = std::nullopt);

// The measured reflectance of the patch at a 0-based index, or (no index) the
// mean of every patch's; none where the document holds no spectrum for it.
std::optional<MeasuredSpectrum> spectrumOfDocument(const CxfDocument& document,
                                                   std::optional<qsizetype> patch = std::nullopt);

// readCXFDocument, then the average of its patches.
CxfImport importCXFDocument(const QByteArray& bytes, const CxfReadingChoice& choice = {});

// The patch a user names: a 1-based index ("3") or a patch's name, the name
// first when a patch is named like a number. None when nothing matches.
std::optional<qsizetype> findPatch(const CxfDocument& document, const QString& indexOrName);

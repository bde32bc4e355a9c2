// CxF3 (ISO 17972) and CxF 1.0 documents, which current instrument and
// colour-library software writes, read into the same patches as the older form.
#pragma once

#include "app/CxfImport.h"

#include <QVariantMap>

#include <cstddef>
#include <optional>
#include <string_view>

inline const QString kCxF3Namespace = QStringLiteral("http://colorexchangeformat.com/CxF3-core");

// None when the tree's root is neither a CxF3 "CxF" in that namespace (any
// prefix, or the default namespace) nor a CxF 1.0 "CXF".
std::optional<CxfReading> readOtherCxfForm(const QVariantMap& tree);

// The refusals all forms share: colours measured for other conditions, and
// values that give no colour at all.
CxfRefusal notD50TwoDegree();
CxfRefusal unusableValues(const QString& message);

// cxfNumber on UTF-8, telling how many bytes the number took (white space before it included).
std::optional<float> cxfNumberOfUTF8(std::string_view text, std::size_t* used = nullptr);

// The indices of white and near-white goods for each patch of a document:
// CIE whiteness and tint (D65 with the chosen observer), ASTM E313 yellowness
// (D65, or C when C is chosen; the chosen observer) and ASTM D1925 yellowness
// (C/2°), each under its own illuminant and observer whatever the document was
// read under: from the patch's spectrum, or without one from its CIELAB when
// that was read under the index's own condition; otherwise none.
#pragma once

#include "color/Reflectance.h"
#include "documents/Document.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

enum class WhiteIndex { Whiteness, Tint, YellownessE313, YellownessD1925 };

// "whiteness,tint,yellowness-e313,yellowness-d1925", "yellowness" for both
// yellownesses, in the order given and each once; a message naming what is not one.
std::variant<QList<WhiteIndex>, QString> whiteIndicesFromText(const QString& text);
// The text whiteIndicesFromText reads back, "whiteness,tint".
QString textOfWhiteIndices(const QList<WhiteIndex>& indices);
// Every index, in the order of their heading.
QList<WhiteIndex> allWhiteIndices();
// The text output's column heading and JSON's key of an index.
QString headingOfWhiteIndex(WhiteIndex index);
QString keyOfWhiteIndex(WhiteIndex index);

// The illuminant and observer an index is computed under, given what the user chose.
IlluminantObserver conditionOfWhiteIndex(WhiteIndex index, IlluminantObserver chosen);

// Each index for each patch (rows[patch][index]); none where the patch has
// no spectrum and its CIELAB is for another condition.
QList<QList<std::optional<double>>> whiteIndicesOfPatches(const CxfDocument& document,
                                                         const QList<WhiteIndex>& indices, IlluminantObserver chosen);

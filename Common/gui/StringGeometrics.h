// Geometrics: the size a text takes when laid out within a width and a height.
// The lines that fit in the height count, the empty line opened by a trailing
// line break does not. An unlimited width or height is passed as
// std::numeric_limits<float>::max(); an empty text measures (0, 0).
#pragma once

#include "Common/gui/TextAttributes.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>

class QTextDocument;

// The typesetter behaviour for the next measurement of a non-empty text, which
// puts kTypesetterLatestBehavior back. Set it right before that measurement.
inline constexpr int kTypesetterLatestBehavior = -1;
extern int gNSStringGeometricsTypesetterBehavior;

namespace Geometrics {

QSizeF sizeForWidth(const QTextDocument& receiver, float width, float height);
float heightForWidth(const QTextDocument& receiver, float width);
float widthForHeight(const QTextDocument& receiver, float height);

QSizeF sizeForWidth(const QString& receiver, float width, float height, const KPTextAttributes& attributes);
float heightForWidth(const QString& receiver, float width, const KPTextAttributes& attributes);
float widthForHeight(const QString& receiver, float height, const KPTextAttributes& attributes);

// With no font, logs an error and measures (0, 0).
QSizeF sizeForWidth(const QString& receiver, float width, float height, const std::optional<QFont>& font);
float heightForWidth(const QString& receiver, float width, const std::optional<QFont>& font);
float widthForHeight(const QString& receiver, float height, const std::optional<QFont>& font);

} // namespace Geometrics

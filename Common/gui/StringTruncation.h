// KPExtras on styled strings: shortening one to a width with an ellipsis.
#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QTextDocument;

namespace KPExtras {

// The receiver itself when its width on one line is at most width points;
// otherwise a copy whose last character (location non-zero) or first
// (location 0) is replaced by "…", shortened next to the ellipsis until it
// fits. Where even the ellipsis alone is wider, the ellipsis alone is left.
std::shared_ptr<const QTextDocument> truncatedStringForWidth(std::shared_ptr<const QTextDocument> receiver, int width,
                                                             int location);
// The same for a string drawn in a font, measured with the font's metrics.
QString truncatedStringForWidth(const QString& receiver, const QFont& font, int width, int location);

} // namespace KPExtras

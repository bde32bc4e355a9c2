#include "comparison/Tolerance.h"

#include <cmath>

std::optional<float> toleranceFromText(const QString& text)
{
    bool ok = false;
    const float tolerance = static_cast<float>(text.toDouble(&ok)); // the C locale's form
    if (!ok || !std::isfinite(tolerance) || tolerance < 0)
        return std::nullopt;
    return tolerance;
}

#include "views/PatchChips.h"

#include "Common/gui/ColorExtensions.h"

PatchChips::PatchChips(qsizetype count, IlluminantObserver white) : white_(white), chips_(std::size_t(count)) {}

QColor PatchChips::chip(qsizetype index, const ColorTuple& lab) const
{
    std::optional<QColor>& chip = chips_[std::size_t(index)];
    if (!chip)
        chip = KPExtras::colorWithCalibratedLab({lab.c1, lab.c2, lab.c3, 1.0}, white_).toQColor();
    return *chip;
}

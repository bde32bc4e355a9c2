// The colour chips of a list of patches, each made when first asked for:
// taking thousands of colours through the display's profile up front would
// hold up the list's first paint.
#pragma once

#include "color/ColorBasics.h"
#include "color/Reflectance.h"

#include <QColor>
#include <QtGlobal>

#include <optional>
#include <vector>

class PatchChips {
public:
    // So many chips of colours judged under the white.
    explicit PatchChips(qsizetype count = 0, IlluminantObserver white = {});
    // The chip of the patch at the index, whose colour is the Lab given.
    QColor chip(qsizetype index, const ColorTuple& lab) const;

private:
    IlluminantObserver white_;
    mutable std::vector<std::optional<QColor>> chips_;
};

// CGATS.17 text of what the command line lists and compares, for other colour
// software to read: reserved field names where the format has them, names of
// our own, declared with KEYWORD, for the rest. Numbers are written at full
// precision, so that the text reads back as the same values.
#pragma once

#include "comparison/BatchComparison.h"
#include "documents/CxfImport.h"
#include "comparison/DifferenceFormula.h"

#include <QDateTime>
#include <QString>

struct CgatsHeading {
    QString descriptor;
    IlluminantObserver illuminantObserver; // the values' own, told by ILLUMINANT and OBSERVER
    QDateTime created;
};

// SAMPLE_ID (the patch's number from 1), SAMPLE_NAME, LAB_L, LAB_A, LAB_B.
QString cgatsOfPatches(const CxfDocument& document, const CgatsHeading& heading);

// Each sample patch with the reference colour it was compared with
// (REFERENCE_LAB_L, _A, _B), its own (LAB_L, LAB_A, LAB_B), the difference
// under the formula's reserved name, its parts DELTA_L, DELTA_C, DELTA_H, and
// RESULT ("pass" or "fail"); the formula and the tolerance as keywords.
QString cgatsOfBatch(const BatchComparison& batch, const CxfDocument& reference, const CxfDocument& sample,
                     const DifferenceFormula& formula, const CgatsHeading& heading);

// The reserved field of a formula's ΔE: LAB_DE_CMC, LAB_DE_2000, LAB_DE_94 or LAB_DE (CIE76).
QString cgatsFieldOfDifference(const DifferenceFormula& formula);

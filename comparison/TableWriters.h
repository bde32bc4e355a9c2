// The tables a comparison is written as for other software to read: CGATS.17
// text of a batch, beside the document's own CGATS in documents/.
#pragma once

#include "comparison/BatchComparison.h"
#include "comparison/DifferenceFormula.h"
#include "documents/CgatsWriting.h"
#include "documents/CxfImport.h"

#include <QString>

// Each sample patch with the reference colour it was compared with
// (REFERENCE_LAB_L, _A, _B), its own (LAB_L, LAB_A, LAB_B), the difference
// under the formula's reserved name, its parts DELTA_L, DELTA_C, DELTA_H, and
// RESULT ("pass" or "fail"); the formula and the tolerance as keywords.
QString cgatsOfBatch(const BatchComparison& batch, const CxfDocument& reference, const CxfDocument& sample,
                     const DifferenceFormula& formula, const CgatsHeading& heading);

// The reserved field of a formula's ΔE: LAB_DE_CMC, LAB_DE_2000, LAB_DE_94 or LAB_DE (CIE76).
QString cgatsFieldOfDifference(const DifferenceFormula& formula);

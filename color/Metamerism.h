// The CIE special metamerism index for a change in illuminant (CIE 15:2004,
// from CIE 15 Supplement No. 1, 1971; ISO 18314-4): a reference and a sample
// that match, or nearly, under a primary illuminant are compared under a test
// illuminant with the same observer, the sample first corrected by the
// multiplicative (von Kries-type) scaling that takes out what was left of
// their difference under the primary. The difference formula is the caller's;
// CIE 15 has it ΔE*ab unless another is stated.
#pragma once

#include "color/ColorBasics.h"

// The sample's XYZ under the test illuminant, each component scaled by the
// reference's over the sample's under the primary: X' = X_t · X_ref,r / X_smp,r,
// likewise Y and Z. NaN in a component the sample has none of under the
// primary, for which no ratio exists.
ColorTuple metamerism_corrected_sample_XYZ(const ColorTuple& sampleUnderTest, const ColorTuple& referenceUnderPrimary,
                                           const ColorTuple& sampleUnderPrimary);

#include "color/Metamerism.h"

#include <limits>

namespace {

double scaled(double underTest, double reference, double sample)
{
    return sample == 0 ? std::numeric_limits<double>::quiet_NaN() : underTest * reference / sample;
}

} // namespace

ColorTuple metamerism_corrected_sample_XYZ(const ColorTuple& sampleUnderTest, const ColorTuple& referenceUnderPrimary,
                                           const ColorTuple& sampleUnderPrimary)
{
    return {scaled(sampleUnderTest.c1, referenceUnderPrimary.c1, sampleUnderPrimary.c1),
            scaled(sampleUnderTest.c2, referenceUnderPrimary.c2, sampleUnderPrimary.c2),
            scaled(sampleUnderTest.c3, referenceUnderPrimary.c3, sampleUnderPrimary.c3), 1.0};
}

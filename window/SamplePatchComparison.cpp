#include "window/SamplePatchComparison.h"

BatchSummary SamplePatchComparison::summary() const
{
    BatchSummary summary = batch.summary();
    summary.passed = passedUnderAll(batch, judged);
    return summary;
}

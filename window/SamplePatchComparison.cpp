#include "window/SamplePatchComparison.h"

BatchSummary SamplePatchComparison::summary() const
{
    BatchSummary summary = batch.summary();
    if (!judged.rows.isEmpty()) {
        summary.passed = 0;
        for (qsizetype row = 0; row < batch.rows.size(); ++row)
            summary.passed += rowPasses(row) ? 1 : 0;
    }
    return summary;
}

// Every patch of a sample compared with a reference, and printed, as
// `compare --each` does it: `check` prints exactly the same of a standard.
#pragma once

#include "cli/Arguments.h"
#include "comparison/TableWriters.h"

#include <QTextStream>

namespace cli {

enum class TableForm { Text, Json, Csv, Cgats };

// Judged under the secondary illuminants too, where there are any.
ComparedBatch compareEach(const Document& reference, PatchChoice referencePatch, const Document& sample, float limit,
                          const ComparisonChoices& choices, std::optional<Pairing> pairing,
                          const SecondaryChoice& secondary);

// Every paired patch within the tolerance under every illuminant; strict:
// nothing unmatched or missing either.
bool eachPasses(const ComparedBatch& batch, bool strict);

// The table in its form, what a pairing leaves to tell on err; whether it passes.
bool printEach(QTextStream& out, QTextStream& err, TableForm form, const ComparedBatch& batch,
               const SecondaryChoice& secondary, const CxfDocument& sample, bool strict);

} // namespace cli

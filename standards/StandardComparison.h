// A standard's choices as a comparison takes them, a compared sample as the
// trial it records, and a recorded trial's report from its stored figures
// alone: the files it came from may be gone.
#pragma once

#include "comparison/ComparisonReport.h"
#include "comparison/TableWriters.h"
#include "standards/Standard.h"
#include "standards/Trial.h"

#include <QDateTime>

ComparisonChoices comparisonChoicesOf(const StandardChoices& choices);
// The primary, the secondaries and the metamerism index's formula and tolerance.
SecondaryChoice secondaryChoiceOf(const StandardChoices& choices);
// The patch compareEachPatch compares every sample patch with: the standard's
// one when it is a chosen patch of its document; none otherwise.
std::optional<qsizetype> referencePatchOf(const Standard& standard);

// What a trial holds of a sample compared with a standard: its figures and
// verdict; the caller adds where the sample came from and who measured it.
Trial trialOf(const Standard& standard, const ComparedBatch& batch, bool passes, const CxfDocument& sample,
              const QDateTime& measured);

// The report of a trial, as `report` would have made it then: the rows of a
// sample of several patches, the one comparison of a sample of one.
ComparisonReport reportOfTrial(const Trial& trial, const Standard& standard);

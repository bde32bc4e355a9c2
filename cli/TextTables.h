// The command line's tables for a reader: a single comparison, a document's
// patches and a batch, in columns, names shown whole with control characters
// as spaces, numbers as printf's %f writes them.
#pragma once

#include "comparison/TableWriters.h"
#include "documents/CxfImport.h"

#include <QTextStream>

namespace cli {

void printComparisonText(QTextStream& out, const SingleComparison& single);

// Number, name, L*a*b* and source of each patch, then what the document is.
void printPatchesText(QTextStream& out, const CxfDocument& document);

// Each patch's comparison, then the summary.
void printBatchText(QTextStream& out, const ComparedBatch& batch);

} // namespace cli

// The command line's tables for a reader: a single comparison, a document's
// patches and a batch, in columns, names shown whole with control characters
// as spaces, numbers as printf's %f writes them.
#pragma once

#include "comparison/SeveralIlluminants.h"
#include "comparison/TableWriters.h"
#include "comparison/WhiteIndices.h"
#include "documents/CxfImport.h"

#include <QTextStream>

namespace cli {

void printComparisonText(QTextStream& out, const SingleComparison& single);

// The indices of white goods a list asks for, and the illuminant and observer chosen.
struct WhiteIndicesAsked {
    QList<WhiteIndex> indices;
    IlluminantObserver chosen;
};

// Number, name, L*a*b* and source of each patch (and the indices asked for),
// then what the document is.
void printPatchesText(QTextStream& out, const CxfDocument& document, const WhiteIndicesAsked& asked = {});

// Each patch's comparison, then the summary.
void printBatchText(QTextStream& out, const ComparedBatch& batch);

// After the primary's: a block for each secondary illuminant, its figures,
// the metamerism index from the primary and the result, then the verdict
// under them all. For a batch, a table of its rows; for a single comparison
// (no batch), the one row of figures.
void printSecondariesText(QTextStream& out, const SecondaryChoice& choice, const SecondaryJudgement& judged,
                          const ComparedBatch* batch);

} // namespace cli

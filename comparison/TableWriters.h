// The tables a comparison, or a document's patches, are written as for other
// software to read: JSON and CSV at full precision, and CGATS.17 text of a
// batch beside the document's own CGATS in documents/.
#pragma once

#include "comparison/BatchComparison.h"
#include "comparison/SeveralIlluminants.h"
#include "comparison/WhiteIndices.h"
#include "comparison/ColorComparison.h"
#include "comparison/DifferenceFormula.h"
#include "documents/CgatsWriting.h"
#include "documents/CxfImport.h"

#include <QList>
#include <QString>
#include <QTextStream>

#include <optional>

// What a comparison was made with.
struct ComparisonChoices {
    DifferenceFormula formula;
    CxfReadingChoice reading;

    bool areDefaults() const
    {
        return formula == DifferenceFormula{} && reading.illuminantObserver == IlluminantObserver{} &&
               reading.condition.isEmpty();
    }
};

// A colour that is compared, with the document it came from.
struct ComparedColor {
    QString path;
    CxfColor color;
};

// What the secondary illuminants made of a comparison: none without --illuminants.
struct SecondariesJudged {
    QList<IlluminantObserver> lights;
    SecondaryJudgement judged; // one row for a single comparison
};

// A single comparison and what it was made of.
struct SingleComparison {
    ComparedColor reference, sample;
    QString referenceCondition, sampleCondition;
    ComparisonChoices choices;
    ColorComparison result;
    float tolerance;
    bool within;
    SecondariesJudged secondaries = {};
};

// Each patch's comparison and where its documents came from.
struct ComparedBatch {
    QString referencePath;
    QString samplePath;
    QString referenceCondition;
    QString sampleCondition;
    ComparisonChoices choices;
    BatchComparison comparison;
    SecondariesJudged secondaries = {};
};

// The rows a table holds, by their place in the comparison, in the order given
// (a window's selection, or its rows as filtered and sorted); none for every
// row in the sample's order. Each row keeps its own number.
using TableRows = std::optional<QList<qsizetype>>;

void writeComparisonJson(QTextStream& out, const SingleComparison& single);
void writeBatchJson(QTextStream& out, const ComparedBatch& batch);

// One line per patch, CRLF-terminated as RFC 4180 has it; the summary is left
// to whoever reads the table. A comparison made with other than the defaults
// names its formula, illuminant, observer and conditions in columns of their
// own, so that tables made under different choices are not taken for each other.
void writeBatchCsv(QTextStream& out, const ComparedBatch& batch);
// RFC 4180: a field with a comma, a quote or a line break goes in quotes, its
// quotes doubled. A text that starts like a formula (= + - @, a tab or a
// return) gets a leading ' so that a spreadsheet opening the table shows it
// rather than running it.
QString csvField(const QString& text);
// The same lines of the rows given only.
void writeBatchCsvOfRows(QTextStream& out, const ComparedBatch& batch, const TableRows& rows);

// Each patch: its number from 1, name, L*a*b* and where the values came from.
// With the indices of white goods asked for, each patch's under its JSON key
// (whiteness, tint, yellowness_E313, yellowness_D1925), null where there is none.
void writePatchesJson(QTextStream& out, const CxfDocument& document, const QList<WhiteIndex>& indices = {},
                      IlluminantObserver chosen = {});

// Each sample patch with the reference colour it was compared with
// (REFERENCE_LAB_L, _A, _B), its own (LAB_L, LAB_A, LAB_B), the difference
// under the formula's reserved name, its parts DELTA_L, DELTA_C, DELTA_H, and
// RESULT ("pass" or "fail"); the formula and the tolerance as keywords. Under
// each secondary illuminant, its figures in fields suffixed by it
// (DELTA_E_A_10 … METAMERISM_INDEX_A_10, RESULT_A_10), "" where a spectrum is
// missing, its result then "not available (no spectra)".
QString cgatsOfBatch(const BatchComparison& batch, const CxfDocument& sample, const DifferenceFormula& formula,
                     const CgatsHeading& heading,
                     const TableRows& rows = std::nullopt, const SecondariesJudged& secondaries = {});

// The patches (cgatsOfPatches) with the indices of white goods asked for, in
// the order asked (WHITENESS, TINT, YELLOWNESS_E313, YELLOWNESS_D1925), "" where
// there is none.
QString cgatsOfPatchesWithIndices(const CxfDocument& document, const CgatsHeading& heading,
                                  const QList<WhiteIndex>& indices, IlluminantObserver chosen);

// The reserved field of a formula's ΔE: LAB_DE_CMC, LAB_DE_2000, LAB_DE_94 or LAB_DE (CIE76).
QString cgatsFieldOfDifference(const DifferenceFormula& formula);

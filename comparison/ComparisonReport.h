// What a report on a comparison holds, whoever asks for it (the command line or
// the window): both documents' colours, the formula and tolerance they were
// judged by, the result, and for a sample of several patches each patch's
// comparison, paired as `compare --each` pairs them. No drawing here.
#pragma once

#include "comparison/BatchComparison.h"
#include "comparison/ColorComparison.h"
#include "documents/CxfImport.h"
#include "comparison/DifferenceFormula.h"
#include "comparison/SeveralIlluminants.h"
#include "comparison/WhiteIndices.h"
#include "color/Reflectance.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

struct ReportDocument {
    QString path;  // empty for data that came from no file
    QString label; // the swatch's caption
    ColorTuple lab;
    MeasurementOrigin origin;
};

// A reference patch that no sample patch paired with.
struct MissingPatch {
    QString name; // its own, or "number 12" for a patch without one
    ColorTuple lab;
};

// How the rows (or the one comparison) fare under a secondary illuminant.
struct SecondarySummary {
    IlluminantObserver light;
    qsizetype passed = 0;
    qsizetype failed = 0;
    qsizetype notAvailable = 0; // paired rows without both spectra
    double meanDeltaE = 0, largestDeltaE = 0;
    std::optional<double> meanIndex{}, largestIndex{}; // the metamerism index from the primary
};

// What the user says of the job; each may be empty.
struct ReportDetails {
    QString title; // empty: the report's own title
    QString job;
    QString customer;
    QString operatorName;
    QString note;
};

struct ComparisonReport {
    ReportDocument reference;
    ReportDocument sample;
    DifferenceFormula formula;
    IlluminantObserver white;
    float tolerance = 0;
    QDateTime made;
    ColorComparison result{};
    bool within = false;
    // Every patch of a sample of several, none chosen; empty otherwise.
    QList<BatchRow> rows;
    BatchSummary summary;
    QString pairing;                // how the rows were paired, as verdictLine says it
    bool passes = true;             // the rows' verdict: every paired one within the tolerance
    QList<MissingPatch> missing;    // reference patches that no sample patch paired with
    QString warning;                // reference names of several patches, or no name pairing; empty for none
    ReportDetails details;
    QList<SecondarySummary> secondaries; // in --illuminants' order after the primary
    std::optional<float> indexTolerance;
    DifferenceFormula indexFormula;
    // Each row's metamerism index under each secondary (rowIndices[i][j]) and
    // whether it passes under every illuminant; empty without secondaries.
    QList<QList<std::optional<double>>> rowIndices;
    QList<bool> rowPassesAll;
    // The white goods' indices asked for, and each row's of its reference and
    // of its sample ([i][index]; none where not computable or unpaired).
    QList<WhiteIndex> whiteIndices;
    QList<QList<std::optional<double>>> referenceWhite, sampleWhite;
    // How its figures are written: full stops (the C locale) unless the
    // report is asked for in a language of its own.
    QLocale locale = QLocale::c();
};

// What the report is made of: each document with the patch chosen of it (none:
// its average). The rows are the sample's patches when it holds several and
// none is chosen.
struct ReportSource {
    QString path;
    const CxfDocument& document;
    std::optional<qsizetype> patch;
};

// With secondary illuminants, each has its summary, and the verdict is
// judged under them all. The white indices are computed for the rows, under
// the conditions they are computed under given the white.
ComparisonReport makeComparisonReport(const ReportSource& reference, const ReportSource& sample,
                                      const DifferenceFormula& formula, IlluminantObserver white, float tolerance,
                                      const QDateTime& made, std::optional<Pairing> pairing = std::nullopt,
                                      const SecondaryChoice& secondary = {}, const QList<WhiteIndex>& indices = {});

// What a report holds of a batch already compared and judged (a recorded
// trial's, say): its rows, their summary and verdict, the reference patches
// none paired with, each secondary's summary and each row's indices.
void setBatchOfReport(ComparisonReport& report, const BatchComparison& batch, const CxfDocument& reference,
                      const SecondaryChoice& secondary, const SecondaryJudgement& judged);
// Of a single comparison already made (result and within set): each
// secondary's summary, and the verdict under them all.
void setSecondariesOfSingle(ComparisonReport& report, const SecondaryChoice& secondary, const SecondaryJudgement& judged);

// A trial: one sample measured against a standard, with every figure its
// verdict came from, so that its report can be written again when the files
// are gone. Plain values, the same for the command line and the window.
#pragma once

#include "comparison/BatchComparison.h"
#include "comparison/SeveralIlluminants.h"
#include "documents/Document.h"

#include <QDateTime>
#include <QString>

// What a list of trials shows of each, cheap to read for many: the window's
// trend plots mean and largest ΔE over time against the tolerance.
struct TrialRow {
    qint64 id = 0;
    qint64 standardId = 0; // the version of the standard it was judged by
    QDateTime measured;    // UTC
    QString samplePath;
    bool passes = false;
    qsizetype patches = 0; // the sample's
    qsizetype passed = 0;
    qsizetype failed = 0;
    double meanDeltaE = 0;
    double largestDeltaE = 0;
    float tolerance = 0;
};

struct Trial {
    TrialRow row;
    QString sampleSha256; // hex
    QString operatorName;
    QString note;
    QString host;
    // The sample as its report shows it: its caption, its average, where it was measured.
    QString sampleLabel;
    ColorTuple sampleLab;
    MeasurementOrigin sampleOrigin;
    BatchComparison comparison;
    SecondaryJudgement secondaries; // rows only with the standard's secondary illuminants
};

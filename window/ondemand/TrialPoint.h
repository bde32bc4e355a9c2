// One trial as the trend chart draws it, for the window that feeds the chart
// without linking it.
#pragma once

#include <QDateTime>

struct TrialPoint {
    qint64 id;
    QDateTime measured; // UTC
    double meanDeltaE;
    double largestDeltaE;
    bool passes;
};

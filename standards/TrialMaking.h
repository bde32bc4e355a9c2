// What a list of trials shows of one, made from the figures it stores: the
// window and the command line summarise a trial alike.
#pragma once

#include "comparison/BatchComparison.h"
#include "comparison/SeveralIlluminants.h"
#include "standards/Trial.h"

// The counts, the mean and largest ΔE, the tolerance and the verdict of the
// comparison. A row passes when it is within the tolerance and passes under
// every secondary illuminant; the trial, when the comparison passes and every
// compared row does. Ids, time and sample are the caller's.
TrialRow summaryOfTrial(const BatchComparison& comparison, const SecondaryJudgement& secondaries);

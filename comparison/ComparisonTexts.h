// What the command line and the report both say of a comparison, worded once.
#pragma once

#include "comparison/BatchComparison.h"

#include <QChar>
#include <QString>
#include <QStringList>

// "pass" or "fail".
QString resultName(bool within);

// "1 patch", "%1 patches".
QString patchCount(qsizetype count);

// Whether a comparison's ΔE was within the tolerance, given as it is to be shown.
QString toleranceSentence(bool within, const QString& tolerance);

// What each sample patch of a batch was compared with.
QString matchingSentence(bool pairedByName);

// "292 pass, 8 fail, 1 unmatched, 2 missing": unmatched and missing only when there are some.
QString countsText(const BatchSummary& summary);
// How the rows were paired: "paired by name", "paired by order", "each against
// the reference's average", "each against reference patch 12".
QString pairingText(const BatchComparison& batch);
// The counts and the pairing, "292 pass, 8 fail, 1 unmatched · paired by name"; the
// summary is the batch's, made once by the caller.
QString verdictLine(const BatchComparison& batch, const BatchSummary& summary);
// Said when pairing by name was asked for and no name pairs.
QString noNamePairsText();
// The warning for reference names that several patches carry; empty for none.
QString duplicateNamesText(const QStringList& names);
// A secondary illuminant's figures where a spectrum is missing.
QString notAvailableText();
// The word of a row's result: "pass", "fail" or "unmatched".
QString rowResultName(const BatchRow& row);

// A line break, tab or terminal escape in a name would break a table's line.
// ASCII is answered at once: a million names are printed.
inline bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() > 0x7f && c.category() == QChar::Other_Control);
}

// The text with each control character shown as a space.
QString withControlsAsSpaces(QString text);

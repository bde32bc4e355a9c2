// What the command line and the report both say of a comparison, worded once.
#pragma once

#include <QChar>
#include <QString>

// "pass" or "fail".
QString resultName(bool within);

// "1 patch", "%1 patches".
QString patchCount(qsizetype count);

// Whether a comparison's ΔE was within the tolerance, given as it is to be shown.
QString toleranceSentence(bool within, const QString& tolerance);

// What each sample patch of a batch was compared with.
QString matchingSentence(bool pairedByName);

// A line break, tab or terminal escape in a name would break a table's line.
// ASCII is answered at once: a million names are printed.
inline bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() > 0x7f && c.category() == QChar::Other_Control);
}

// The text with each control character shown as a space.
QString withControlsAsSpaces(QString text);

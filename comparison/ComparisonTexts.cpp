#include "comparison/ComparisonTexts.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ComparisonTexts", text); }

} // namespace

QString resultName(bool within) { return within ? tr("pass") : tr("fail"); }

QString patchCount(qsizetype count) { return count == 1 ? tr("1 patch") : tr("%1 patches").arg(count); }

QString toleranceSentence(bool within, const QString& tolerance)
{
    return (within ? tr("Within the tolerance of %1") : tr("Outside the tolerance of %1")).arg(tolerance);
}

QString matchingSentence(bool pairedByName)
{
    return pairedByName ? tr("Each sample patch against the reference patch of the same name")
                        : tr("Each sample patch against the reference color");
}

QString withControlsAsSpaces(QString text)
{
    std::replace_if(text.begin(), text.end(), isControlCharacter, QLatin1Char(' '));
    return text;
}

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

QString countsText(const BatchSummary& summary)
{
    QStringList counts{tr("%1 pass").arg(summary.passed), tr("%1 fail").arg(summary.count - summary.passed)};
    if (summary.unmatched > 0)
        counts << tr("%1 unmatched").arg(summary.unmatched);
    if (summary.missing > 0)
        counts << tr("%1 missing").arg(summary.missing);
    return counts.join(QStringLiteral(", "));
}

QString pairingText(const BatchComparison& batch)
{
    switch (batch.pairing) {
    case Pairing::Name:
        return tr("paired by name");
    case Pairing::Order:
        return tr("paired by order");
    case Pairing::Reference:
        break;
    }
    return batch.referencePatch ? tr("each against reference patch %1").arg(*batch.referencePatch + 1)
                                : tr("each against the reference's average");
}

QString verdictLine(const BatchComparison& batch, const BatchSummary& summary)
{
    return countsText(summary) + QStringLiteral(" \u00b7 ") + pairingText(batch);
}

QString noNamePairsText() { return tr("no sample patch name is a reference patch name"); }

QString duplicateNamesText(const QStringList& names)
{
    if (names.isEmpty())
        return {};
    QStringList quoted;
    for (const QString& name : names)
        quoted << tr("“%1”").arg(withControlsAsSpaces(name));
    return tr("the reference holds several patches named %1: the first of each serves")
        .arg(quoted.join(QStringLiteral(", ")));
}

QString rowResultName(const BatchRow& row) { return row.matched ? resultName(row.within) : tr("unmatched"); }

QString withControlsAsSpaces(QString text)
{
    std::replace_if(text.begin(), text.end(), isControlCharacter, QLatin1Char(' '));
    return text;
}

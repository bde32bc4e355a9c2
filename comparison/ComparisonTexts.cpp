#include "comparison/ComparisonTexts.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

struct VerdictText {
    Q_DECLARE_TR_FUNCTIONS(ComparisonTexts)
};

} // namespace

QString resultName(bool within) { return within ? VerdictText::tr("pass") : VerdictText::tr("fail"); }

QString patchCount(qsizetype count)
{
    return count == 1 ? VerdictText::tr("1 patch") : VerdictText::tr("%1 patches").arg(count);
}

QString toleranceSentence(bool within, const QString& tolerance)
{
    return (within ? VerdictText::tr("Within the tolerance of %1") : VerdictText::tr("Outside the tolerance of %1"))
        .arg(tolerance);
}

QString matchingSentence(bool pairedByName)
{
    return pairedByName ? VerdictText::tr("Each sample patch against the reference patch of the same name")
                        : VerdictText::tr("Each sample patch against the reference color");
}

QString countsText(const BatchSummary& summary)
{
    QStringList counts{VerdictText::tr("%1 pass").arg(summary.passed),
                       VerdictText::tr("%1 fail").arg(summary.count - summary.passed)};
    if (summary.unmatched > 0)
        counts << VerdictText::tr("%1 unmatched").arg(summary.unmatched);
    if (summary.missing > 0)
        counts << VerdictText::tr("%1 missing").arg(summary.missing);
    return counts.join(QStringLiteral(", "));
}

QString pairingText(const BatchComparison& batch)
{
    switch (batch.pairing) {
    case Pairing::Name:
        return VerdictText::tr("paired by name");
    case Pairing::Order:
        return VerdictText::tr("paired by order");
    case Pairing::Reference:
        break;
    }
    return batch.referencePatch ? VerdictText::tr("each against reference patch %1").arg(*batch.referencePatch + 1)
                                : VerdictText::tr("each against the reference's average");
}

QString verdictLine(const BatchComparison& batch, const BatchSummary& summary)
{
    return countsText(summary) + QStringLiteral(" \u00b7 ") + pairingText(batch);
}

QString noNamePairsText() { return VerdictText::tr("no sample patch name is a reference patch name"); }

QString duplicateNamesText(const QStringList& names)
{
    if (names.isEmpty())
        return {};
    QStringList quoted;
    for (const QString& name : names)
        quoted << VerdictText::tr("“%1”").arg(withControlsAsSpaces(name));
    return VerdictText::tr("the reference holds several patches named %1: the first of each serves")
        .arg(quoted.join(QStringLiteral(", ")));
}

QString notAvailableText() { return VerdictText::tr("not available (no spectra)"); }

QString rowResultName(const BatchRow& row)
{
    return row.matched ? resultName(row.within) : VerdictText::tr("unmatched");
}

QString withControlsAsSpaces(QString text)
{
    std::replace_if(text.begin(), text.end(), isControlCharacter, QLatin1Char(' '));
    return text;
}

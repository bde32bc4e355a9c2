#include "documents/CxfImport.h"

#include "documents/CxfDocumentStream.h"
#include "documents/DocumentText.h"

#include <cstddef>

namespace {

const QString kSeparator = QStringLiteral(" \u2013\u2013 ");

QString labelForOnePatch(const std::optional<QString>& setName, const QString& patchName)
{
    if (setName && *setName != kUntitledPalette)
        return *setName + kSeparator + DocumentText::tr("project with one patch");
    // Untitled, or no name at all: the patch's own name serves.
    const QString start = !patchName.isNull() ? patchName : setName.value_or(QString());
    return start + kSeparator + DocumentText::tr("one patch");
}

QString labelForPatches(const std::optional<QString>& setName, qsizetype n)
{
    if (setName && *setName != kUntitledPalette)
        return *setName + kSeparator + DocumentText::tr("project with %1 patches averaged").arg(n);
    return DocumentText::tr("%1 patches averaged").arg(n);
}

QString labelForChosenPatch(const CxfDocument& document, qsizetype index)
{
    const CxfPatch& patch = document.patches[index];
    const QString name = patch.name.isEmpty() ? DocumentText::tr("Patch %1").arg(index + 1) : patch.name;
    return document.name.value_or(kUntitledPalette) + kSeparator
           + DocumentText::tr("%1 (patch %2 of %3)").arg(name).arg(index + 1).arg(document.patches.size());
}

} // namespace

CxfReading readCXFDocument(const QByteArray& bytes, const CxfReadingChoice& choice)
{
    CxfDocumentStream stream(CxfDocumentStream::kLargestOlderForm, choice);
    return stream.finish(bytes.constData(), std::size_t(bytes.size()));
}

CxfColor colorOfDocument(const CxfDocument& document, std::optional<qsizetype> patch)
{
    const QList<CxfPatch>& patches = document.patches;
    if (patches.isEmpty())
        return {{0, 0, 0, 1.0}, document.name.value_or(QString())};
    if (patch && *patch >= 0 && *patch < patches.size() && patches.size() > 1)
        return {patches[*patch].lab, labelForChosenPatch(document, *patch)};

    QString label;
    ColorTuple lab{0, 0, 0, 1.0};
    if (patches.size() == 1) {
        lab = patches.first().lab;
        label = labelForOnePatch(document.name, patches.first().name);
    } else {
        double sums[3] = {0, 0, 0};
        for (const CxfPatch& p : patches) {
            sums[0] += p.lab.c1;
            sums[1] += p.lab.c2;
            sums[2] += p.lab.c3;
        }
        const double n = static_cast<double>(patches.size());
        lab = {sums[0] / n, sums[1] / n, sums[2] / n, 1.0};
        label = labelForPatches(document.name, patches.size());
    }
    // Which measurement condition, when the document held others beside it.
    if (!document.condition.isEmpty())
        label += kSeparator + DocumentText::tr("%1 only").arg(document.condition);
    return {lab, label};
}

std::optional<MeasuredSpectrum> spectrumOfDocument(const CxfDocument& document, std::optional<qsizetype> patch)
{
    const QList<CxfPatch>& patches = document.patches;
    if (patch && *patch >= 0 && *patch < patches.size())
        return document.spectra.at(patches[*patch].spectrum);
    SpectrumMean mean;
    for (const CxfPatch& each : patches)
        if (const auto spectrum = document.spectra.at(each.spectrum))
            mean.add(*spectrum);
    return mean.mean();
}

CxfImport importCXFDocument(const QByteArray& bytes, const CxfReadingChoice& choice)
{
    CxfReading reading = readCXFDocument(bytes, choice);
    if (auto* refusal = std::get_if<CxfRefusal>(&reading))
        return std::move(*refusal);
    return colorOfDocument(std::get<CxfDocument>(reading));
}

std::optional<qsizetype> findPatch(const CxfDocument& document, const QString& indexOrName)
{
    const QString wanted = indexOrName.trimmed();
    for (qsizetype i = 0; i < document.patches.size(); ++i)
        if (document.patches[i].name == wanted)
            return i;
    bool isNumber = false;
    const qsizetype index = wanted.toLongLong(&isNumber);
    if (isNumber && index >= 1 && index <= document.patches.size())
        return index - 1;
    return std::nullopt;
}

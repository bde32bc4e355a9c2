#include "standards/Standard.h"

#include <memory>

CxfDocument documentOfStandard(const Standard& standard)
{
    CxfDocument document;
    document.form = standard.form;
    document.name = standard.label;
    document.origin = standard.origin;
    document.condition = standard.documentCondition;
    document.spectra = CxfSpectra(std::make_shared<SpectrumValues>());
    for (const StoredPatch& stored : standard.patches) {
        CxfPatch patch{stored.name, stored.lab, stored.source};
        if (stored.spectrum)
            patch.spectrum = document.spectra.keep(*stored.spectrum);
        document.patches << patch;
    }
    return document;
}

QList<StoredPatch> storedPatchesOf(const CxfDocument& document, std::optional<qsizetype> patch)
{
    QList<StoredPatch> stored;
    for (qsizetype i = patch.value_or(0); i < (patch ? *patch + 1 : document.patches.size()); ++i) {
        const CxfPatch& p = document.patches[i];
        stored << StoredPatch{p.name, p.lab, p.source, spectrumOfDocument(document, i)};
    }
    return stored;
}

#include "standards/Standard.h"

#include "documents/IlluminantObserverText.h"

#include <QStringList>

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

QString textOfIlluminants(const QList<IlluminantObserver>& lights)
{
    QStringList texts;
    for (const IlluminantObserver& light : lights)
        texts << textOfIlluminant(light.illuminant) + '/' + textOfObserver(light.observer);
    return texts.join(',');
}

std::optional<QList<IlluminantObserver>> illuminantsFromText(const QString& text)
{
    QList<IlluminantObserver> lights;
    for (const QString& item : text.split(',')) {
        const auto light = illuminantObserverFromTexts(item.section('/', 0, 0), item.section('/', 1));
        if (!light)
            return std::nullopt;
        lights << *light;
    }
    return lights;
}

namespace {
constexpr std::pair<const char*, Pairing> kPairings[] = {
    {"name", Pairing::Name}, {"order", Pairing::Order}, {"reference", Pairing::Reference}};
}

QString textOfPairing(Pairing pairing)
{
    for (const auto& [text, value] : kPairings)
        if (value == pairing)
            return QString::fromLatin1(text);
    return {};
}

std::optional<Pairing> pairingFromText(const QString& text)
{
    for (const auto& [name, value] : kPairings)
        if (text == QLatin1String(name))
            return value;
    return std::nullopt;
}

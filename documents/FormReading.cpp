#include "documents/CxfOtherForms.h"

#include "documents/CxfTree.h"
#include "color/CIELabLuv.h"
#include "color/Reflectance.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>
#include <vector>

namespace {

using namespace cxftree;

QString tr(const char* text) { return QCoreApplication::translate("CxfImport", text); }

} // namespace

// --- Patches and why an object gives none ---------------------------------------

QString quotedName(const QString& name) { return tr("“%1”").arg(name); }

QString objectName(const QString& name, qsizetype index)
{
    return name.isEmpty() ? tr("number %1").arg(index + 1) : quotedName(name);
}

DocumentPatches::DocumentPatches(CxfDocument::Form form, const QString& name, std::size_t objects,
                                 const CxfReadingChoice& choice, std::shared_ptr<SpectrumValues> values)
    : _choice(choice)
{
    _document.spectra = CxfSpectra(std::move(values));
    _document.form = form;
    _document.name = name.isEmpty() ? kUntitledPalette : name;
    _document.patches.reserve(static_cast<qsizetype>(objects));
}

DocumentPatches::DocumentPatches(CxfDocument::Form form, const QString& name, QList<CxfPatch> patches,
                                 const CxfReadingChoice& choice)
    : _written(0), _choice(choice)
{
    _document.form = form;
    _document.name = name.isEmpty() ? kUntitledPalette : name;
    _document.patches = std::move(patches);
}

void DocumentPatches::add(ObjectReading object)
{
    if (auto* failure = std::get_if<NoColor>(&object)) {
        ++_document.skipped;
        if (!_firstFailure)
            _firstFailure = std::move(*failure);
        _onlyOtherConditions = _onlyOtherConditions && failure->otherConditions;
        return;
    }
    ObjectColor& color = std::get<ObjectColor>(object);
    if (!_chosen)
        _chosen = color.condition;
    if (color.condition != *_chosen) {
        _severalConditions = true;
        ++_document.skipped;
        return;
    }
    if (const auto* held = std::get_if<ObjectColor::HeldSpectrum>(&color.spectrum))
        color.patch.spectrum = _document.spectra.keep(held->span, held->startNm, held->increment);
    else if (const auto* own = std::get_if<MeasuredSpectrum>(&color.spectrum))
        color.patch.spectrum = _document.spectra.keep(*own);
    if (_written)
        _document.patches[(*_written)++] = std::move(color.patch);
    else
        _document.patches.append(std::move(color.patch));
}

void DocumentPatches::passOver()
{
    ++_document.skipped;
    _severalConditions = true;
}

void DocumentPatches::setConditions(QList<CxfCondition> conditions) { _document.conditions = std::move(conditions); }

CxfReading DocumentPatches::finish()
{
    if (auto refusal = unknownCondition(_document.conditions, _choice.condition))
        return *refusal;
    // In place, the list is not squeezed: that would copy it whole.
    if (_written)
        _document.patches.resize(*_written);
    else
        _document.patches.squeeze();
    if (!_document.patches.isEmpty()) {
        _document.spectra.finish();
        if (_severalConditions || !_choice.condition.isEmpty())
            _document.condition = *_chosen;
        return std::move(_document);
    }
    if (!_firstFailure)
        return unusableValues(tr("The document holds no color objects."));
    if (_onlyOtherConditions)
        return notChosenIlluminantObserver(_choice.illuminantObserver);
    return unusableValues(tr("No object of the document gives a color: %1.").arg(_firstFailure->reason));
}

bool isChosenCondition(const CxfCondition& condition, const QString& name)
{
    return condition.id == name || (!condition.mode.isEmpty() && condition.mode.compare(name, Qt::CaseInsensitive) == 0);
}

QString displayNameOfCondition(const CxfCondition& condition)
{
    return condition.mode.isEmpty() || condition.mode == condition.id ? condition.id
                                                                       : tr("%1 (%2)").arg(condition.id, condition.mode);
}

std::optional<CxfRefusal> unknownCondition(const QList<CxfCondition>& conditions, const QString& chosen)
{
    if (chosen.isEmpty())
        return std::nullopt;
    QStringList names;
    for (const CxfCondition& condition : conditions) {
        if (isChosenCondition(condition, chosen))
            return std::nullopt;
        names << displayNameOfCondition(condition);
    }
    return unusableValues(names.isEmpty() ? tr("The document names no measurement condition; %1 cannot be chosen.")
                                                .arg(quotedName(chosen))
                                          : tr("The document holds no measurement condition %1; it holds %2.")
                                                .arg(quotedName(chosen), names.join(QStringLiteral(", "))));
}

// --- Numbers and spectra --------------------------------------------------------

std::optional<uint32_t> wavelengthOf(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QByteArray utf8 = text->toUtf8();
    return wavelengthOfUTF8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<uint32_t> wavelengthOfUTF8(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.size() >= 2 && text.substr(text.size() - 2) == "nm")
        text.remove_suffix(2);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    uint32_t value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool isUsableLabValue(double value) { return std::isfinite(value) && std::fabs(value) <= 1000; }

std::optional<ColorTuple> labOfXYZ(const ColorTuple& XYZ, IlluminantObserver choice)
{
    if (XYZ.alpha == 0)
        return std::nullopt;
    ColorTuple lab = Lab_from_XYZ_with_white(XYZ, XYZ_of_perfect_diffuser(choice));
    if (!isUsableLabValue(lab.c1) || !isUsableLabValue(lab.c2) || !isUsableLabValue(lab.c3))
        return std::nullopt;
    lab.alpha = 1.0;
    return lab;
}

std::optional<ColorTuple> labOfReflectance(const std::vector<spectral_nm_e>& spectrum, IlluminantObserver choice)
{
    return labOfXYZ(XYZ_from_reflectance_spectrum(choice, spectrum.data(), spectrum.size()), choice);
}

std::optional<ColorTuple> ReflectanceOnGrids::labOf(uint32_t startNm, uint32_t increment, const double* values,
                                                    std::size_t count)
{
    const auto grid = std::make_tuple(startNm, increment, count);
    auto known = _weights.find(grid);
    if (known == _weights.end())
        known = _weights.emplace(grid, weights_for_reflectance_grid(_choice, startNm, increment, count)).first;
    return labOfXYZ(XYZ_from_reflectance_values(known->second, values, count), _choice);
}


namespace {

// --- CxF 1.0 ----------------------------------------------------------------------

QString idOfConditions(const QVariant& conditions)
{
    return textOf(child(conditions, QStringLiteral("ID"))).value_or(QString()).trimmed();
}

QList<CxfCondition> conditionsOf(const QVariant& root)
{
    QList<CxfCondition> conditions;
    for (const QVariant& element : allOf(child(root, QStringLiteral("Conditions"))))
        conditions.append({idOfConditions(element), {}});
    return conditions;
}

// Each measurement condition's spectrum type, by its ID: "Remission" for
// reflectance; the same documents also carry lights' spectra ("AmbientLight").
QHash<QString, QString> spectrumTypesOfConditions(const QVariant& root)
{
    QHash<QString, QString> types;
    for (const QVariant& conditions : allOf(child(root, QStringLiteral("Conditions")))) {
        const QString id = idOfConditions(conditions);
        for (const QVariant& attribute : allOf(child(conditions, QStringLiteral("Attribute"))))
            if (textOf(child(attribute, QStringLiteral("Name"))) == QStringLiteral("Physical.SpectrumType"))
                types.insert(id, textOf(attribute).value_or(QString()).trimmed());
    }
    return types;
}

bool isReflectance(const QString& spectrumType)
{
    return spectrumType.isEmpty() || spectrumType.compare(QLatin1String("Remission"), Qt::CaseInsensitive) == 0 ||
           spectrumType.contains(QLatin1String("Reflect"), Qt::CaseInsensitive);
}

// A spectrum kept as the patch's when its samples are evenly spaced, as the
// documents write them; uneven ones give the colour but are not kept.
std::variant<std::monostate, ObjectColor::HeldSpectrum, MeasuredSpectrum>
spectrumOnGrid(const std::vector<spectral_nm_e>& samples)
{
    const uint32_t increment = samples.size() > 1 ? samples[1].wavelength - samples[0].wavelength : 1;
    MeasuredSpectrum spectrum{samples.front().wavelength, increment, {}};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (increment == 0 || samples[i].wavelength != samples.front().wavelength + i * increment)
            return std::monostate();
        spectrum.values.push_back(samples[i].value);
    }
    return spectrum;
}

ObjectReading colorOfSample(const QVariantMap& sample, qsizetype index, const QHash<QString, QString>& spectrumTypes,
                            const CxfReadingChoice& choice)
{
    const QString name = textOf(sample.value(QStringLiteral("Name"))).value_or(QString()).trimmed();
    const QString shown = objectName(name, index);
    for (const QVariant& attribute : allOf(sample.value(QStringLiteral("SampleAttribute")))) {
        for (const QVariant& entry : allOf(child(attribute, QStringLiteral("Spectrum")))) {
            const QVariantMap spectrumElement = elementOf(entry);
            const QString condition =
                textOf(spectrumElement.value(QStringLiteral("Conditions"))).value_or(QString()).trimmed();
            if (!choice.condition.isEmpty() && condition != choice.condition)
                continue;
            const QString type = spectrumTypes.value(condition);
            if (!isReflectance(type))
                return NoColor{tr("the spectrum of %1 is of a light (%2), not a reflectance").arg(shown, type)};
            std::vector<spectral_nm_e> spectrum;
            for (const QVariant& point : allOf(spectrumElement.value(QStringLiteral("Value")))) {
                const auto wavelength = wavelengthOf(textOf(child(point, QStringLiteral("Name"))));
                const auto value = cxfNumber(textOf(point).value_or(QString()));
                if (!wavelength || !value)
                    return NoColor{tr("the spectrum of %1 holds a value that is not a number at a wavelength")
                                       .arg(shown)};
                spectrum.push_back({*wavelength, *value});
            }
            std::sort(spectrum.begin(), spectrum.end(),
                      [](const spectral_nm_e& a, const spectral_nm_e& b) { return a.wavelength < b.wavelength; });
            if (spectrum.empty())
                continue;
            const auto lab = labOfReflectance(spectrum, choice.illuminantObserver);
            if (!lab)
                return NoColor{tr("the spectrum of %1 gives no color").arg(shown)};
            return ObjectColor{{name, *lab, CxfPatch::Source::Spectrum}, condition, spectrumOnGrid(spectrum)};
        }
    }
    if (!choice.condition.isEmpty())
        return NoColor{tr("%1 holds no spectrum of the condition %2").arg(shown, quotedName(choice.condition))};
    return NoColor{tr("%1 holds no spectrum").arg(shown)};
}

CxfReading readCxF1(const QVariant& root, const CxfReadingChoice& choice)
{
    const QHash<QString, QString> spectrumTypes = spectrumTypesOfConditions(root);
    const QVariantList sets = allOf(child(root, QStringLiteral("SampleSet")));
    QString name = textOf(child(root, QStringLiteral("Name"))).value_or(QString()).trimmed();
    if (name.isEmpty())
        name = textOf(child(root, QStringLiteral("Description"))).value_or(QString()).trimmed();
    for (const QVariant& set : sets) {
        if (!name.isEmpty())
            break;
        name = textOf(child(set, QStringLiteral("Name"))).value_or(QString()).trimmed();
    }
    DocumentPatches document(CxfDocument::Form::CxF1, name, 0, choice);
    document.setConditions(conditionsOf(root));
    qsizetype index = 0;
    for (const QVariant& set : sets)
        for (const QVariant& sample : allOf(child(set, QStringLiteral("Sample"))))
            document.add(colorOfSample(elementOf(sample), index++, spectrumTypes, choice));
    return document.finish();
}

} // namespace

std::optional<CxfReading> readCxF1Document(const QVariantMap& tree, const CxfReadingChoice& choice)
{
    const QVariant root = tree.value(QStringLiteral("CXF"));
    if (root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return readCxF1(root, choice);
}

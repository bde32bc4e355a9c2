#include "documents/Cxf1Reading.h"

#include "documents/CxfTree.h"
#include "documents/DocumentNumbers.h"
#include "documents/DocumentText.h"
#include "documents/FormReading.h"
#include "color/ReflectanceLab.h"

#include <QHash>

#include <algorithm>
#include <variant>
#include <vector>

namespace {

using namespace cxftree;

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
                return NoColor{
                    DocumentText::tr("the spectrum of %1 is of a light (%2), not a reflectance").arg(shown, type)};
            std::vector<spectral_nm_e> spectrum;
            for (const QVariant& point : allOf(spectrumElement.value(QStringLiteral("Value")))) {
                const auto wavelength = wavelengthOf(textOf(child(point, QStringLiteral("Name"))));
                const auto value = cxfNumber(textOf(point).value_or(QString()));
                if (!wavelength || !value)
                    return NoColor{
                        DocumentText::tr("the spectrum of %1 holds a value that is not a number at a wavelength")
                            .arg(shown)};
                spectrum.push_back({*wavelength, *value});
            }
            std::sort(spectrum.begin(), spectrum.end(),
                      [](const spectral_nm_e& a, const spectral_nm_e& b) { return a.wavelength < b.wavelength; });
            if (spectrum.empty())
                continue;
            const auto lab = labOfReflectance(spectrum, choice.illuminantObserver);
            if (!lab)
                return NoColor{DocumentText::tr("the spectrum of %1 gives no color").arg(shown)};
            return ObjectColor{{name, *lab, CxfPatch::Source::Spectrum}, condition, spectrumOnGrid(spectrum)};
        }
    }
    if (!choice.condition.isEmpty())
        return NoColor{
            DocumentText::tr("%1 holds no spectrum of the condition %2").arg(shown, quotedName(choice.condition))};
    return NoColor{DocumentText::tr("%1 holds no spectrum").arg(shown)};
}

// The root's text of that element, or else the first sample set's that has one.
QString textOfRootOrSet(const QVariant& root, const QVariantList& sets, const QString& key)
{
    QString text = textOf(child(root, key)).value_or(QString()).trimmed();
    for (qsizetype i = 0; text.isEmpty() && i < sets.size(); ++i)
        text = textOf(child(sets[i], key)).value_or(QString()).trimmed();
    return text;
}

// This form names no instrument or condition: who wrote the document, and when.
MeasurementOrigin originOf(const QVariant& root, const QVariantList& sets)
{
    return {{}, {}, textOfRootOrSet(root, sets, QStringLiteral("Created")),
            textOfRootOrSet(root, sets, QStringLiteral("Creator"))};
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
    document.setOrigin(originOf(root, sets));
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

/*
 * Reads CxF documents whose root is CXF or is bound to the CxF3 namespace, and gives their patches
 * as CIELAB D50, 2° or the reason there are none. The root picks the reader; each reader first
 * indexes the measurement conditions by ID, because the objects refer to them, and then turns
 * every object into an ObjectReading. documentOf gathers these readings for both forms, chooses
 * one condition and counts the rest as skipped. CIELAB values are used directly, while spectra are
 * weighted into XYZ and converted. Failures travel as values, so one bad object does not stop the
 * others.
 */
#include "app/CxfOtherForms.h"

#include "app/CxfTree.h"
#include "color/CIELabLuv.h"
#include "color/Reflectance.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <variant>
#include <vector>

namespace {

using namespace cxftree;

QString tr(const char* text) { return QCoreApplication::translate("CxfImport", text); }

const QString kUntitledPalette = QStringLiteral("Untitled palette");

// --- Patches and why an object gives none ---------------------------------------

// An object's colour and the measurement condition it was taken under.
struct ObjectColor {
    CxfPatch patch;
    // The ID of the specification or conditions the value refers to, trimmed; documentOf groups
    // colours by comparing it.
    QString condition;
};

// Why an object gives no colour. Values measured for another illuminant or
// observer are told apart: a document holding only those gets the alert that
// says so.
struct NoColor {
    QString reason;
    bool otherConditions = false;
};

using ObjectReading = std::variant<ObjectColor, NoColor>;

QString quoted(const QString& name) { return tr("“%1”").arg(name); }

QString objectName(const QString& name, qsizetype index)
{
    return name.isEmpty() ? tr("number %1").arg(index + 1) : quoted(name);
}

// The patches of one measurement condition, the first that gives a colour:
// averaging M0 with M2 measurements, or targets with what was measured of
// them, would mix conditions. The others count as skipped.
CxfReading documentOf(CxfDocument::Form form, const QString& name, const std::vector<ObjectReading>& objects)
{
    CxfDocument document;
    document.form = form;
    document.name = name.isEmpty() ? kUntitledPalette : name;
    const NoColor* firstFailure = nullptr;
    bool onlyOtherConditions = true;
    std::optional<QString> chosen;
    bool severalConditions = false;
    for (const ObjectReading& object : objects) {
        if (const auto* failure = std::get_if<NoColor>(&object)) {
            ++document.skipped;
            if (!firstFailure)
                firstFailure = failure;
            onlyOtherConditions = onlyOtherConditions && failure->otherConditions;
            continue;
        }
        const ObjectColor& color = std::get<ObjectColor>(object);
        // The first readable object sets the condition for the whole document. For colours under
        // M0, M2, M0 the result is two patches, one skipped, and M0 as the condition.
        if (!chosen)
            chosen = color.condition;
        if (color.condition != *chosen) {
            severalConditions = true;
            ++document.skipped;
            continue;
        }
        document.patches.append(color.patch);
    }
    if (!document.patches.isEmpty()) {
        if (severalConditions)
            document.condition = *chosen;
        return document;
    }
    // The first colour always matches the condition it sets, so no patches and no failure means
    // there were no objects. The test also protects firstFailure, which is dereferenced below.
    if (!firstFailure)
        return unusableValues(tr("The document holds no color objects."));
    // One failure of another kind is enough to give the general message with the first recorded
    // reason instead of the illuminant alert.
    if (onlyOtherConditions)
        return notD50TwoDegree();
    return unusableValues(tr("No object of the document gives a color: %1.").arg(firstFailure->reason));
}

// --- Numbers and spectra --------------------------------------------------------

std::optional<uint32_t> wavelengthOf(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // “400 nm” loses its unit, then the space before it, and reads as 400. A fraction such as
    // 400.5 fails toUInt, so only whole nanometres pass.
    QString digits = text->trimmed();
    if (digits.endsWith(QLatin1String("nm")))
        digits.chop(2);
    bool ok = false;
    const uint value = digits.trimmed().toUInt(&ok);
    return ok ? std::optional<uint32_t>(value) : std::nullopt;
}

// CIELAB D50, 2° of a reflectance's XYZ; none for a spectrum the sums refused.
std::optional<ColorTuple> labOfXYZ(const ColorTuple& XYZ)
{
    // An alpha of 0 is how the XYZ sums report a spectrum they refuse; converting it would give a
    // colour that was never measured.
    if (XYZ.alpha == 0)
        return std::nullopt;
    // The white is that of the perfect diffuser under the same D50, 2° conditions, so a sample
    // whose XYZ equals it comes out as L* 100, a* 0, b* 0.
    ColorTuple lab = Lab_from_XYZ_with_white(XYZ, XYZ_D50_2deg_of_perfect_diffuser());
    lab.alpha = 1.0;
    return lab;
}

std::optional<ColorTuple> labOfReflectance(const std::vector<spectral_nm_e>& spectrum)
{
    return labOfXYZ(XYZ_D50_2deg_from_reflectance_spectrum(spectrum.data(), spectrum.size()));
}

// Space-separated numbers, each read whole, as 32-bit floats widened.
std::variant<std::vector<double>, QString> numbersOfText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string_view all(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    std::vector<double> numbers;
    std::size_t at = 0;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (at < all.size()) {
        while (at < all.size() && isSpace(all[at]))
            ++at;
        std::size_t end = at;
        while (end < all.size() && !isSpace(all[end]))
            ++end;
        if (end == at)
            break;
        const std::string_view token = all.substr(at, end - at);
        std::size_t used = 0;
        const auto number = cxfNumberOfUTF8(token, &used);
        // A number followed by other characters is refused as a whole: 0.5x uses 3 of its 4 bytes.
        // The text returned in place of the numbers is the offending token, cut to 40 bytes.
        if (!number || used != token.size())
            return QString::fromUtf8(token.data(), static_cast<qsizetype>(std::min<std::size_t>(token.size(), 40)));
        numbers.push_back(*number);
        at = end;
    }
    return numbers;
}

// --- CxF3 -------------------------------------------------------------------------

struct ColorSpecification {
    QString illuminant;
    QString observer;
    std::optional<uint32_t> startWL;
    std::optional<uint32_t> increment;
    // Used only to check that a spectrum holds enough values; the grid itself comes from start,
    // increment and count.
    std::optional<uint32_t> endWL;

    bool isD50TwoDegree() const
    {
        // Exact, case-sensitive comparison; a missing illuminant or observer was stored as empty
        // text and so does not match.
        return illuminant == QLatin1String("D50") && observer == QLatin1String("2_Degree");
    }
};

// Reads one CxF3 document. The specifications are filled once by read() and stay unchanged
// afterwards, which lets specificationOf hand out pointers into the hash.
class Cxf3Reader {
public:
    Cxf3Reader(QString prefix, const QVariant& root) : _prefix(std::move(prefix)), _root(root) {}

    CxfReading read()
    {
        const QVariant resources = child(_root, key("Resources"));
        readColorSpecifications(child(resources, key("ColorSpecificationCollection")));
        std::vector<ObjectReading> objects;
        // The number of objects read so far serves as index, so unnamed objects are numbered
        // across all collections: with three in the first, the next collection starts at number 4.
        for (const QVariant& collection : allOf(child(resources, key("ObjectCollection"))))
            for (const QVariant& object : allOf(child(collection, key("Object"))))
                objects.push_back(colorOfObject(elementOf(object), static_cast<qsizetype>(objects.size())));
        const QString name =
            textOf(child(child(_root, key("FileInformation")), key("Description"))).value_or(QString()).trimmed();
        return documentOf(CxfDocument::Form::CxF3, name, objects);
    }

private:
    // For element names only. Attributes such as Id, Name and StartWL carry no prefix and are
    // looked up by their bare names.
    QString key(const char* localName) const { return _prefix + QLatin1String(localName); }

    QString text(const QVariant& element, const char* localName) const
    {
        return textOf(child(element, key(localName))).value_or(QString()).trimmed();
    }

    void readColorSpecifications(const QVariant& collection)
    {
        for (const QVariant& entry : allOf(child(collection, key("ColorSpecification")))) {
            const QVariantMap specification = elementOf(entry);
            const QVariant tristimulus = child(specification, key("TristimulusSpec"));
            const QVariant range = child(child(specification, key("MeasurementSpec")), key("WavelengthRange"));
            ColorSpecification spec{text(tristimulus, "Illuminant"), text(tristimulus, "Observer"),
                                    wavelengthOf(textOf(child(range, QStringLiteral("StartWL")))),
                                    wavelengthOf(textOf(child(range, QStringLiteral("Increment")))),
                                    wavelengthOf(textOf(child(range, QStringLiteral("EndWL"))))};
            const QString id = textOf(specification.value(QStringLiteral("Id"))).value_or(QString()).trimmed();
            // A later specification with the same Id replaces the earlier one.
            _specifications.insert(id, spec);
        }
    }

    // The specification a value refers to, or the reason it gives no colour.
    std::variant<const ColorSpecification*, NoColor> specificationOf(const QVariantMap& value,
                                                                       const QString& object) const
    {
        const QString id = textOf(value.value(QStringLiteral("ColorSpecification"))).value_or(QString()).trimmed();
        const auto found = _specifications.constFind(id);
        if (found == _specifications.constEnd())
            return NoColor{id.isEmpty() ? tr("the values of %1 name no ColorSpecification").arg(object)
                                        : tr("%1 refers to the ColorSpecification %2, which the document does "
                                             "not hold").arg(object, quoted(id))};
        return &found.value();
    }

    ObjectReading colorOfObject(const QVariantMap& object, qsizetype index) const
    {
        const QString name = textOf(object.value(QStringLiteral("Name"))).value_or(QString());
        const QString shown = objectName(name, index);
        const QVariant values = child(object, key("ColorValues"));

        std::optional<NoColor> failure;
        // A reason that concerns other conditions gives way to a later one that does not. An
        // object with CIELAB values for another illuminant and a spectrum without increment is
        // thus reported by its spectrum, and the document is not refused as merely measured for
        // the wrong conditions.
        const auto keepFirst = [&failure](NoColor reason) {
            if (!failure || (failure->otherConditions && !reason.otherConditions))
                failure = std::move(reason);
        };
        // Stated CIELAB values are preferred to a spectrum; the first usable one ends the search,
        // so an object gives at most one patch.
        for (const QVariant& entry : allOf(child(values, key("ColorCIELab")))) {
            auto lab = labOfValue(elementOf(entry), shown);
            if (auto* color = std::get_if<ObjectColor>(&lab)) {
                color->patch.name = name;
                return *color;
            }
            keepFirst(std::get<NoColor>(lab));
        }
        // Reached when no CIELAB entry was usable. A spectrum is accepted whatever illuminant and
        // observer its specification names, since the reflectance is weighted for D50, 2° here.
        for (const QVariant& entry : allOf(child(values, key("ReflectanceSpectrum")))) {
            auto lab = labOfSpectrum(elementOf(entry), shown);
            if (auto* color = std::get_if<ObjectColor>(&lab)) {
                color->patch.name = name;
                return *color;
            }
            keepFirst(std::get<NoColor>(lab));
        }
        if (failure)
            return *failure;
        return NoColor{tr("%1 holds no CIELAB values or reflectance spectrum").arg(shown)};
    }

    ObjectReading labOfValue(const QVariantMap& value, const QString& object) const
    {
        auto spec = specificationOf(value, object);
        if (auto* failure = std::get_if<NoColor>(&spec))
            return *failure;
        const ColorSpecification& specification = *std::get<const ColorSpecification*>(spec);
        if (!specification.isD50TwoDegree())
            return NoColor{tr("the CIELAB values of %1 were not specified with D50 illuminant and 2° observer")
                               .arg(object),
                           true};
        double components[3];
        const char* const names[3] = {"L", "A", "B"};
        for (int k = 0; k < 3; ++k) {
            // A missing component becomes empty text, which cxfNumber refuses, so missing and
            // unreadable end in the same reason.
            const auto number = cxfNumber(textOf(value.value(key(names[k]))).value_or(QString()));
            if (!number)
                return NoColor{tr("%1 has no usable %2 value").arg(object, QLatin1String(names[k]))};
            components[k] = *number;
        }
        const QString condition = textOf(value.value(QStringLiteral("ColorSpecification"))).value_or(QString());
        return ObjectColor{{{}, {components[0], components[1], components[2], 1.0}, CxfPatch::Source::Lab},
                           condition.trimmed()};
    }

    ObjectReading labOfSpectrum(const QVariantMap& value, const QString& object) const
    {
        auto spec = specificationOf(value, object);
        if (auto* failure = std::get_if<NoColor>(&spec))
            return *failure;
        const ColorSpecification& specification = *std::get<const ColorSpecification*>(spec);
        // The spectrum's own StartWL takes precedence over its specification's. The 0 is a
        // placeholder: the next test refuses the spectrum when neither is present.
        const auto start = wavelengthOf(textOf(value.value(QStringLiteral("StartWL")))).value_or(
            specification.startWL.value_or(0));
        if (!wavelengthOf(textOf(value.value(QStringLiteral("StartWL")))) && !specification.startWL)
            return NoColor{tr("the spectrum of %1 has no first wavelength (StartWL)").arg(object)};
        // Zero is refused like a missing increment because the count below divides by it.
        if (!specification.increment || *specification.increment == 0)
            return NoColor{tr("the spectrum of %1 has no wavelength increment in whole nanometres (WavelengthRange Increment)")
                               .arg(object)};
        const uint32_t increment = *specification.increment;

        auto numbers = numbersOfText(textOf(value).value_or(QString()));
        if (const auto* bad = std::get_if<QString>(&numbers))
            return NoColor{tr("the spectrum of %1 holds “%2”, which is not a number").arg(object, *bad)};
        const std::vector<double>& values = std::get<std::vector<double>>(numbers);
        if (values.empty())
            return NoColor{tr("the spectrum of %1 holds no values").arg(object)};
        // From 380 to 730 nm in steps of 10, (730 - 380) / 10 + 1 = 36 values are needed. Fewer
        // are refused, more are kept and extend the grid. Without an end, or with one below the
        // start, the count is not checked; the comparison also keeps the unsigned difference from
        // wrapping.
        if (specification.endWL && *specification.endWL >= start) {
            const std::size_t needed = (*specification.endWL - start) / increment + 1;
            if (values.size() < needed)
                return NoColor{tr("the spectrum of %1 holds %2 values where its range from %3 to %4 nm needs %5")
                                   .arg(object)
                                   .arg(values.size())
                                   .arg(start)
                                   .arg(*specification.endWL)
                                   .arg(needed)};
        }
        const ReflectanceGridWeights& weights = weightsFor(start, increment, values.size());
        const ColorTuple XYZ = XYZ_D50_2deg_from_reflectance_values(weights, values.data(), values.size());
        const auto lab = labOfXYZ(XYZ);
        if (!lab)
            return NoColor{tr("the spectrum of %1 gives no color").arg(object)};
        const QString condition = textOf(value.value(QStringLiteral("ColorSpecification"))).value_or(QString());
        return ObjectColor{{{}, *lab, CxfPatch::Source::Spectrum}, condition.trimmed()};
    }

    // The objects of a document share one or a few grids.
    const ReflectanceGridWeights& weightsFor(uint32_t start, uint32_t increment, std::size_t count) const
    {
        // The value count belongs to the key because the weights are computed for a grid of that
        // length. References into a std::map stay valid as further grids are added, so the result
        // can be returned by reference.
        const auto grid = std::make_tuple(start, increment, count);
        auto known = _weights.find(grid);
        if (known == _weights.end())
            known = _weights.emplace(grid, weights_D50_2deg_for_reflectance_grid(start, increment, count)).first;
        return known->second;
    }

    QString _prefix;
    QVariant _root;
    QHash<QString, ColorSpecification> _specifications;
    // Mutable because the const reading methods fill it as they meet new grids.
    mutable std::map<std::tuple<uint32_t, uint32_t, std::size_t>, ReflectanceGridWeights> _weights;
};

// The prefix (with its colon) that the root binds to the CxF3 namespace, empty
// for the default namespace; none when the root does not declare it.
std::optional<QString> cxf3Prefix(const QString& rootName, const QVariantMap& root)
{
    // The map holds attributes and child elements side by side, so a matching value counts only
    // under an xmlns key. For the root cc:CxF with xmlns:cc bound to the namespace, mid(6) leaves
    // cc and the result is “cc:”. A binding the root's own name does not use is passed over.
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        if (textOf(it.value()).value_or(QString()).trimmed() != kCxF3Namespace)
            continue;
        const QString& attribute = it.key();
        if (attribute == QLatin1String("xmlns") && rootName == QLatin1String("CxF"))
            return QString();
        if (attribute.startsWith(QLatin1String("xmlns:"))) {
            const QString prefix = attribute.mid(6) + QLatin1Char(':');
            if (rootName == prefix + QLatin1String("CxF"))
                return prefix;
        }
    }
    return std::nullopt;
}

// --- CxF 1.0 ----------------------------------------------------------------------

// Each measurement condition's spectrum type, by its ID: "Remission" for
// reflectance; the same documents also carry lights' spectra ("AmbientLight").
QHash<QString, QString> spectrumTypesOfConditions(const QVariant& root)
{
    QHash<QString, QString> types;
    for (const QVariant& conditions : allOf(child(root, QStringLiteral("Conditions")))) {
        const QString id = textOf(child(conditions, QStringLiteral("ID"))).value_or(QString()).trimmed();
        // The type is the text of the Attribute whose Name is Physical.SpectrumType; conditions
        // without one get no entry.
        for (const QVariant& attribute : allOf(child(conditions, QStringLiteral("Attribute"))))
            if (textOf(child(attribute, QStringLiteral("Name"))) == QStringLiteral("Physical.SpectrumType"))
                types.insert(id, textOf(attribute).value_or(QString()).trimmed());
    }
    return types;
}

bool isReflectance(const QString& spectrumType)
{
    // Empty covers conditions that are unknown or state no type; their spectra are taken as
    // reflectance.
    return spectrumType.isEmpty() || spectrumType.compare(QLatin1String("Remission"), Qt::CaseInsensitive) == 0 ||
           spectrumType.contains(QLatin1String("Reflect"), Qt::CaseInsensitive);
}

ObjectReading colorOfSample(const QVariantMap& sample, qsizetype index, const QHash<QString, QString>& spectrumTypes)
{
    const QString name = textOf(sample.value(QStringLiteral("Name"))).value_or(QString()).trimmed();
    const QString shown = objectName(name, index);
    for (const QVariant& attribute : allOf(sample.value(QStringLiteral("SampleAttribute")))) {
        for (const QVariant& entry : allOf(child(attribute, QStringLiteral("Spectrum")))) {
            const QVariantMap spectrumElement = elementOf(entry);
            const QString condition =
                textOf(spectrumElement.value(QStringLiteral("Conditions"))).value_or(QString()).trimmed();
            const QString type = spectrumTypes.value(condition);
            // A light's spectrum ends the sample here; its later spectra are not tried.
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
            // The points may stand in any order in the document; labOfReflectance gets them by
            // rising wavelength.
            std::sort(spectrum.begin(), spectrum.end(),
                      [](const spectral_nm_e& a, const spectral_nm_e& b) { return a.wavelength < b.wavelength; });
            // An element without points is no failure yet: a later one may still hold the
            // spectrum.
            if (spectrum.empty())
                continue;
            const auto lab = labOfReflectance(spectrum);
            if (!lab)
                return NoColor{tr("the spectrum of %1 gives no color").arg(shown)};
            return ObjectColor{{name, *lab, CxfPatch::Source::Spectrum}, condition};
        }
    }
    return NoColor{tr("%1 holds no spectrum").arg(shown)};
}

CxfReading readCxF1(const QVariant& root)
{
    const QHash<QString, QString> spectrumTypes = spectrumTypesOfConditions(root);
    std::vector<ObjectReading> samples;
    QString setName;
    // The first set with a name supplies the fallback title, while samples of all sets go into one
    // list and are numbered through.
    for (const QVariant& set : allOf(child(root, QStringLiteral("SampleSet")))) {
        if (setName.isEmpty())
            setName = textOf(child(set, QStringLiteral("Name"))).value_or(QString()).trimmed();
        for (const QVariant& sample : allOf(child(set, QStringLiteral("Sample"))))
            samples.push_back(
                colorOfSample(elementOf(sample), static_cast<qsizetype>(samples.size()), spectrumTypes));
    }
    QString name = textOf(child(root, QStringLiteral("Name"))).value_or(QString()).trimmed();
    if (name.isEmpty())
        name = textOf(child(root, QStringLiteral("Description"))).value_or(QString()).trimmed();
    // The title is the document's Name, else its Description, else the set's name; documentOf
    // replaces it when all are empty.
    return documentOf(CxfDocument::Form::CxF1, name.isEmpty() ? setName : name, samples);
}

} // namespace

std::optional<CxfReading> readOtherCxfForm(const QVariantMap& tree)
{
    for (auto it = tree.constBegin(); it != tree.constEnd(); ++it) {
        // A form is recognised only by a root with content of its own, held as a map. None is
        // returned when no root matches, which differs from a refusal of a recognised document.
        if (it.value().typeId() != QMetaType::QVariantMap)
            continue;
        if (it.key() == QLatin1String("CXF"))
            return readCxF1(it.value());
        if (const auto prefix = cxf3Prefix(it.key(), it.value().toMap()))
            return Cxf3Reader(*prefix, it.value()).read();
    }
    return std::nullopt;
}

// CxF3 read as expat streams it: measurement files hold tens of thousands of
// spectra, and only a handful of their elements matter here.
#include "app/CxfOtherForms.h"

#include "Common/IlluminantObserverText.h"
#include "color/Reflectance.h"

#include <QCoreApplication>
#include <QHash>

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("CxfImport", text); }

// A CxF3 measurement condition: what its values were measured and computed under.
struct Condition {
    QString illuminant;
    QString observer;
    std::optional<uint32_t> startWL;
    std::optional<uint32_t> increment;
    std::optional<uint32_t> endWL;
    QString deviceIllumination; // "M0_Incandescent", "M1_Part1", "M2_UVExcluded", …
    QString deviceFilter;       // "Filter_None", "Filter_UVExcluded", "Filter_Polarizer", …

    // M0 … M3 as the device's illumination names it, or failing that its filter
    // (a UV-cut filter gives M2, a polariser M3); empty when neither tells.
    QString mode() const
    {
        if (deviceIllumination.size() >= 2 && deviceIllumination[0] == u'M' && deviceIllumination[1] >= u'0' &&
            deviceIllumination[1] <= u'3')
            return deviceIllumination.left(2);
        if (deviceFilter.contains(QLatin1String("UVExcluded"), Qt::CaseInsensitive))
            return QStringLiteral("M2");
        if (deviceFilter.contains(QLatin1String("Polariz"), Qt::CaseInsensitive))
            return QStringLiteral("M3");
        return {};
    }

    // CxF3 names the observers "2_Degree" and "10_Degree".
    bool isFor(IlluminantObserver choice) const
    {
        return illuminantFromText(illuminant) == choice.illuminant &&
               observer == textOfObserver(choice.observer) + QLatin1String("_Degree");
    }
};

struct LabValue {
    uint32_t condition; // the Id of the condition the values name, in the stream's table
    std::string L, A, B;
};

struct SpectrumValue {
    enum class Kept : uint8_t {
        Pending,    // the object is being read: its text is in the stream's buffer
        Floats,     // read as the object ended
        Text,       // its object has CIELAB, which is likely used instead: read on first use
        NotNumbers, // the first text that is no number, in the stream's table
    };
    uint32_t condition; // the Id of the condition the values name, in the stream's table
    std::optional<uint32_t> startWL; // none also for a StartWL that is no wavelength
    bool hasStartWL = false;
    Kept kept = Kept::Pending;
    uint32_t index = 0; // Text, NotNumbers: in the stream's tables
    SpectrumValues::Span span; // Floats; Pending: its text in the buffer
};

struct Object {
    std::size_t nameAt = 0; // its Name attribute as written, in the stream's buffer of names
    std::size_t nameLength = 0;
    uint32_t labs = 0;    // the next so many of the stream's
    uint32_t spectra = 0; // the next so many of the stream's
};

// Where in the document the parser is: the elements read, and Other for the
// rest, whose content is passed over.
enum class At {
    Document,
    Root,
    FileInformation,
    Description,
    Resources,
    ObjectCollection,
    Object,
    ColorValues,
    Lab,
    LabL,
    LabA,
    LabB,
    Spectrum,
    ConditionCollection,
    Condition,
    Tristimulus,
    Illuminant,
    Observer,
    MeasurementSpec,
    Device,
    DeviceIllumination,
    DeviceFilter,
    Other,
};

bool holdsText(At at)
{
    switch (at) {
    case At::Description:
    case At::LabL:
    case At::LabA:
    case At::LabB:
    case At::Illuminant:
    case At::Observer:
    case At::DeviceIllumination:
    case At::DeviceFilter:
        return true;
    default:
        return false;
    }
}

const char* attribute(const XML_Char** attributes, const char* name)
{
    for (const XML_Char** a = attributes; *a; a += 2)
        if (std::strcmp(a[0], name) == 0)
            return a[1];
    return nullptr;
}

QString attributeText(const XML_Char** attributes, const char* name)
{
    const char* value = attribute(attributes, name);
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

std::optional<uint32_t> wavelengthAttribute(const XML_Char** attributes, const char* name)
{
    const char* value = attribute(attributes, name);
    return value ? wavelengthOfUTF8(value) : std::nullopt;
}

std::string_view optionalText(const char* text) { return text ? std::string_view(text) : std::string_view(); }

QString trimmed(const std::string& text) { return QString::fromUtf8(text).trimmed(); }

// A spectrum's numbers, each read whole as a 32-bit float and given to add; or
// the first text that is none (up to 40 bytes of it).
template <typename Add>
std::optional<QString> readSpectrumNumbers(std::string_view text, Add&& add)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t at = 0;
    for (;;) {
        while (at < text.size() && isSpace(text[at]))
            ++at;
        if (at == text.size())
            return std::nullopt;
        // Most are short decimals, read here at once; any other as cxfNumber reads it.
        const char* const begin = text.data() + at;
        const char* after = begin;
        const auto plain = exactShortDecimal(begin, text.data() + text.size(), &after);
        const bool whole = after == text.data() + text.size() || isSpace(*after);
        if (plain && whole && after - begin > (*begin == '.' ? 1 : 0)) {
            add(*plain);
            at = std::size_t(after - text.data());
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !isSpace(text[end]))
            ++end;
        const std::string_view token = text.substr(at, end - at);
        std::size_t used = 0;
        const auto number = cxfNumberOfUTF8(token, &used);
        if (!number || used != token.size())
            return QString::fromUtf8(token.data(), static_cast<qsizetype>(std::min<std::size_t>(token.size(), 40)));
        add(*number);
        at = end;
    }
}

// How messages name an object, made only for a message: most objects give a colour.
struct ObjectNaming {
    const QString& name;
    qsizetype index;
    QString text() const { return objectName(name, index); }
};

class Cxf3Stream : public FormReader {
public:
    explicit Cxf3Stream(const CxfReadingChoice& choice)
        : _choice(choice), _parser(XML_ParserCreate(nullptr), &XML_ParserFree)
    {
        if (!_parser)
            return;
        XML_SetUserData(_parser.get(), this);
        XML_SetElementHandler(_parser.get(), &Cxf3Stream::started, &Cxf3Stream::ended);
        XML_SetCharacterDataHandler(_parser.get(), &Cxf3Stream::characters);
    }

    bool append(const char* bytes, std::size_t length) override { return parse(bytes, length, false); }

    CxfReading finish(const char* bytes, std::size_t length) override
    {
        if (!parse(bytes, length, true))
            return invalidXML(*_failure);
        return document();
    }

private:
    static void XMLCALL started(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<Cxf3Stream*>(self)->start(name, attributes);
    }
    static void XMLCALL ended(void* self, const XML_Char*) { static_cast<Cxf3Stream*>(self)->end(); }
    static void XMLCALL characters(void* self, const XML_Char* text, int length)
    {
        auto* stream = static_cast<Cxf3Stream*>(self);
        const At at = stream->_path.back();
        if (at == At::Spectrum)
            stream->_spectrumText.append(text, static_cast<std::size_t>(length));
        else if (holdsText(at))
            stream->_text.append(text, static_cast<std::size_t>(length));
    }

    bool parse(const char* bytes, std::size_t length, bool isFinal)
    {
        if (!_parser)
            _failure = XMLReaderError{QString::fromUtf8(XML_ErrorString(XML_ERROR_NO_MEMORY))};
        if (_failure) // asked again, expat would count the lines up to the fault twice
            return false;
        if (!parseInSlices(_parser.get(), bytes, length, isFinal)) {
            _failure = parserError(_parser.get());
            return false;
        }
        return true;
    }

    bool named(const XML_Char* name, const char* localName) const
    {
        return std::strncmp(name, _prefix.data(), _prefix.size()) == 0 &&
               std::strcmp(name + _prefix.size(), localName) == 0;
    }

    // Objects name one of a few conditions: their names are made once.
    uint32_t conditionNamed(const char* value)
    {
        const std::string_view id = value ? value : "";
        if (_conditionIds.empty() || id != _lastConditionId) {
            _lastConditionId = id;
            const QString name = QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())).trimmed();
            const auto known = _conditionIndex.constFind(name);
            if (known != _conditionIndex.constEnd()) {
                _lastCondition = known.value();
            } else {
                _lastCondition = uint32_t(_conditionIds.size());
                _conditionIndex.insert(name, _lastCondition);
                _conditionIds.push_back(name);
            }
        }
        return _lastCondition;
    }

    At childOf(At parent, const XML_Char* name, const XML_Char** attributes)
    {
        switch (parent) {
        case At::Root:
            if (named(name, "FileInformation"))
                return At::FileInformation;
            if (named(name, "Resources"))
                return At::Resources;
            break;
        case At::FileInformation:
            if (named(name, "Description"))
                return At::Description;
            break;
        case At::Resources:
            if (named(name, "ObjectCollection"))
                return At::ObjectCollection;
            if (named(name, "ColorSpecificationCollection"))
                return At::ConditionCollection;
            break;
        case At::ObjectCollection:
            if (named(name, "Object")) {
                const std::string_view name = optionalText(attribute(attributes, "Name"));
                _objects.push_back({_names.size(), name.size()});
                _names.append(name);
                _spectrumText.clear();
                return At::Object;
            }
            break;
        case At::Object:
            if (named(name, "ColorValues"))
                return At::ColorValues;
            break;
        case At::ColorValues:
            if (named(name, "ColorCIELab")) {
                _labs.push_back({conditionNamed(attribute(attributes, "ColorSpecification")), {}, {}, {}});
                ++_objects.back().labs;
                return At::Lab;
            }
            if (named(name, "ReflectanceSpectrum")) {
                SpectrumValue& spectrum = _spectra.emplace_back();
                spectrum.condition = conditionNamed(attribute(attributes, "ColorSpecification"));
                spectrum.hasStartWL = attribute(attributes, "StartWL") != nullptr;
                spectrum.startWL = wavelengthAttribute(attributes, "StartWL");
                spectrum.span.offset = _spectrumText.size();
                ++_objects.back().spectra;
                return At::Spectrum;
            }
            break;
        case At::Lab:
            if (named(name, "L"))
                return At::LabL;
            if (named(name, "A"))
                return At::LabA;
            if (named(name, "B"))
                return At::LabB;
            break;
        case At::ConditionCollection:
            if (named(name, "ColorSpecification")) {
                _conditionId = attributeText(attributes, "Id");
                _condition = {};
                return At::Condition;
            }
            break;
        case At::Condition:
            if (named(name, "TristimulusSpec"))
                return At::Tristimulus;
            if (named(name, "MeasurementSpec"))
                return At::MeasurementSpec;
            break;
        case At::Tristimulus:
            if (named(name, "Illuminant"))
                return At::Illuminant;
            if (named(name, "Observer"))
                return At::Observer;
            break;
        case At::MeasurementSpec:
            if (named(name, "WavelengthRange")) {
                _condition.startWL = wavelengthAttribute(attributes, "StartWL");
                _condition.increment = wavelengthAttribute(attributes, "Increment");
                _condition.endWL = wavelengthAttribute(attributes, "EndWL");
            }
            if (named(name, "Device"))
                return At::Device;
            break;
        case At::Device:
            if (named(name, "DeviceIllumination"))
                return At::DeviceIllumination;
            if (named(name, "DeviceFilter"))
                return At::DeviceFilter;
            break;
        default:
            break;
        }
        return At::Other;
    }

    void start(const XML_Char* name, const XML_Char** attributes)
    {
        if (_path.back() == At::Document) { // a CxF3 root, as the stream was found to start
            _prefix = cxf3PrefixOfRoot(name, attributes).value_or(std::string());
            _path.push_back(At::Root);
            return;
        }
        _path.push_back(childOf(_path.back(), name, attributes));
        _text.clear();
    }

    void end()
    {
        const At at = _path.back();
        _path.pop_back();
        switch (at) {
        case At::Description:
            if (_description.isEmpty())
                _description = trimmed(_text);
            break;
        case At::LabL:
            _labs.back().L = _text;
            break;
        case At::LabA:
            _labs.back().A = _text;
            break;
        case At::LabB:
            _labs.back().B = _text;
            break;
        case At::Spectrum:
            _spectra.back().span.count = _spectrumText.size() - _spectra.back().span.offset;
            break;
        case At::Object:
            keepSpectraOf(_objects.back());
            break;
        case At::Illuminant:
            _condition.illuminant = trimmed(_text);
            break;
        case At::Observer:
            _condition.observer = trimmed(_text);
            break;
        case At::DeviceIllumination:
            _condition.deviceIllumination = trimmed(_text);
            break;
        case At::DeviceFilter:
            _condition.deviceFilter = trimmed(_text);
            break;
        case At::Condition:
            if (!_conditions.contains(_conditionId))
                _declared.append({_conditionId, _condition.mode()});
            _conditions.insert(_conditionId, _condition);
            break;
        default:
            break;
        }
        _text.clear();
    }

    // An object's spectra, whose text is in the buffer, as floats; as text when
    // the object has CIELAB, which gives its colour unless its condition does not.
    void keepSpectraOf(const Object& object)
    {
        const bool hasLab = object.labs > 0;
        for (auto spectrum = _spectra.end() - object.spectra; spectrum != _spectra.end(); ++spectrum) {
            const std::string_view text = std::string_view(_spectrumText).substr(spectrum->span.offset, spectrum->span.count);
            if (hasLab) {
                spectrum->kept = SpectrumValue::Kept::Text;
                spectrum->index = uint32_t(_spectrumTexts.size());
                _spectrumTexts.emplace_back(text);
            } else {
                keepNumbers(*spectrum, text);
            }
        }
        _spectrumText.clear();
    }

    void keepNumbers(SpectrumValue& spectrum, std::string_view text)
    {
        if (auto bad = readSpectrumNumbers(text, [this](float value) { _store->add(value); })) {
            _store->drop();
            spectrum.kept = SpectrumValue::Kept::NotNumbers;
            spectrum.index = uint32_t(_notNumbers.size());
            _notNumbers.push_back(std::move(*bad));
        } else {
            spectrum.kept = SpectrumValue::Kept::Floats;
            spectrum.span = _store->finish();
        }
    }

    // --- From the values read to colours -----------------------------------------

    CxfReading document()
    {
        for (const QString& id : _conditionIds) {
            const auto found = _conditions.constFind(id);
            _conditionOfId.push_back(found == _conditions.constEnd() ? nullptr : &found.value());
            _conditionChosen.push_back(_choice.condition.isEmpty() ||
                                       (found != _conditions.constEnd() &&
                                        isChosenCondition({id, found->mode()}, _choice.condition)));
        }
        DocumentPatches patches(CxfDocument::Form::CxF3, _description, _objects.size(), _choice, _store);
        patches.setConditions(_declared);
        if (unknownCondition(_declared, _choice.condition))
            return patches.finish();
        const LabValue* lab = _labs.data();
        SpectrumValue* spectrum = _spectra.data();
        for (std::size_t i = 0; i < _objects.size(); ++i) {
            const Object& object = _objects[i];
            const QString name = QString::fromUtf8(_names.data() + object.nameAt, qsizetype(object.nameLength)).trimmed();
            patches.add(colorOfObject(name, static_cast<qsizetype>(i), {lab, object.labs}, {spectrum, object.spectra}));
            lab += object.labs;
            spectrum += object.spectra;
        }
        return patches.finish();
    }

    // The condition a value refers to, or why it gives no colour.
    std::variant<const Condition*, NoColor> conditionOf(uint32_t condition, const ObjectNaming& object) const
    {
        if (const Condition* found = _conditionOfId[condition])
            return found;
        const QString& id = _conditionIds[condition];
        return NoColor{id.isEmpty() ? tr("the values of %1 name no ColorSpecification").arg(object.text())
                                    : tr("%1 refers to the ColorSpecification %2, which the document does "
                                         "not hold")
                                          .arg(object.text(), quotedName(id))};
    }

    // The document's own CIELAB for the chosen illuminant and observer first; a spectrum otherwise.
    ObjectReading colorOfObject(const QString& name, qsizetype index, std::span<const LabValue> labs,
                                std::span<SpectrumValue> spectra)
    {
        const ObjectNaming shown{name, index};
        std::optional<NoColor> failure;
        const auto keep = [&failure](NoColor reason) {
            if (!failure || (failure->otherConditions && !reason.otherConditions))
                failure = std::move(reason);
        };
        for (const LabValue& lab : labs) {
            if (!_conditionChosen[lab.condition])
                continue;
            ObjectReading reading = colorOfLab(lab, shown);
            if (auto* color = std::get_if<ObjectColor>(&reading)) {
                color->patch.name = name;
                color->spectrum = spectrumBeside(lab.condition, spectra);
                return reading;
            }
            keep(std::get<NoColor>(reading));
        }
        for (SpectrumValue& spectrum : spectra) {
            if (!_conditionChosen[spectrum.condition])
                continue;
            ObjectReading reading = colorOfSpectrum(spectrum, shown);
            if (auto* color = std::get_if<ObjectColor>(&reading)) {
                color->patch.name = name;
                return reading;
            }
            keep(std::get<NoColor>(reading));
        }
        if (failure)
            return *failure;
        if (!_choice.condition.isEmpty())
            return NoColor{tr("%1 holds no values of the condition %2").arg(shown.text(), quotedName(_choice.condition))};
        return NoColor{tr("%1 holds no CIELAB values or reflectance spectrum").arg(shown.text())};
    }

    ObjectReading colorOfLab(const LabValue& value, const ObjectNaming& object) const
    {
        auto found = conditionOf(value.condition, object);
        if (auto* failure = std::get_if<NoColor>(&found))
            return *failure;
        if (!std::get<const Condition*>(found)->isFor(_choice.illuminantObserver))
            return NoColor{tr("the CIELAB values of %1 were not specified with %2 illuminant and %3 observer")
                               .arg(object.text(), textOfIlluminant(_choice.illuminantObserver.illuminant),
                                    displayNameOfObserver(_choice.illuminantObserver.observer)),
                           true};
        double components[3];
        const std::string* texts[3] = {&value.L, &value.A, &value.B};
        const char* const names[3] = {"L", "A", "B"};
        for (int k = 0; k < 3; ++k) {
            const auto number = cxfNumberOfUTF8(*texts[k]);
            if (!number || !isUsableLabValue(*number))
                return NoColor{tr("%1 has no usable %2 value").arg(object.text(), QLatin1String(names[k]))};
            components[k] = *number;
        }
        return ObjectColor{{{}, {components[0], components[1], components[2], 1.0}, CxfPatch::Source::Lab},
                           _conditionIds[value.condition]};
    }

    // A spectrum's values as floats, text read now where it was kept as such;
    // or the first text that is no number.
    std::variant<SpectrumValues::Span, QString> floatsOf(SpectrumValue& value)
    {
        if (value.kept == SpectrumValue::Kept::Text) {
            if (auto bad = readSpectrumNumbers(_spectrumTexts[value.index], [this](float v) { _store->add(v); })) {
                _store->drop();
                value.kept = SpectrumValue::Kept::NotNumbers;
                value.index = uint32_t(_notNumbers.size());
                _notNumbers.push_back(std::move(*bad));
            } else {
                std::string().swap(_spectrumTexts[value.index]);
                value.kept = SpectrumValue::Kept::Floats;
                value.span = _store->finish();
            }
        }
        if (value.kept == SpectrumValue::Kept::NotNumbers)
            return _notNumbers[value.index];
        return value.span;
    }

    // Where a spectrum's first wavelength and increment are told; none when they are not.
    std::optional<std::pair<uint32_t, uint32_t>> gridOf(const SpectrumValue& value, const Condition& measured) const
    {
        const auto start = value.hasStartWL ? value.startWL : measured.startWL;
        if (!start || !measured.increment || *measured.increment == 0)
            return std::nullopt;
        return std::make_pair(*start, *measured.increment);
    }

    // The spectrum an object whose colour is its CIELAB keeps beside it: of the
    // same condition if it has one, else of another chosen one.
    std::variant<std::monostate, ObjectColor::HeldSpectrum, MeasuredSpectrum>
    spectrumBeside(uint32_t labCondition, std::span<SpectrumValue> spectra)
    {
        const auto held = [this](SpectrumValue& spectrum) -> std::optional<ObjectColor::HeldSpectrum> {
            const Condition* measured = _conditionOfId[spectrum.condition];
            if (!_conditionChosen[spectrum.condition] || !measured)
                return std::nullopt;
            const auto grid = gridOf(spectrum, *measured);
            if (!grid)
                return std::nullopt;
            const auto floats = floatsOf(spectrum);
            const auto* span = std::get_if<SpectrumValues::Span>(&floats);
            if (!span || span->count == 0)
                return std::nullopt;
            return ObjectColor::HeldSpectrum{*span, grid->first, grid->second};
        };
        for (const bool sameCondition : {true, false})
            for (SpectrumValue& spectrum : spectra)
                if ((spectrum.condition == labCondition) == sameCondition)
                    if (const auto found = held(spectrum))
                        return *found;
        return std::monostate();
    }

    ObjectReading colorOfSpectrum(SpectrumValue& value, const ObjectNaming& object)
    {
        auto found = conditionOf(value.condition, object);
        if (auto* failure = std::get_if<NoColor>(&found))
            return *failure;
        const Condition& measured = *std::get<const Condition*>(found);
        const auto start = value.hasStartWL ? value.startWL : measured.startWL;
        if (!start)
            return NoColor{tr("the spectrum of %1 has no first wavelength (StartWL)").arg(object.text())};
        if (!measured.increment || *measured.increment == 0)
            return NoColor{tr("the spectrum of %1 has no wavelength increment in whole nanometres "
                              "(WavelengthRange Increment)")
                               .arg(object.text())};
        const uint32_t increment = *measured.increment;
        const auto floats = floatsOf(value);
        if (const auto* bad = std::get_if<QString>(&floats))
            return NoColor{tr("the spectrum of %1 holds “%2”, which is not a number").arg(object.text(), *bad)};
        const SpectrumValues::Span span = std::get<SpectrumValues::Span>(floats);
        if (span.count == 0)
            return NoColor{tr("the spectrum of %1 holds no values").arg(object.text())};
        const auto read = _store->values(span);
        _values.assign(read.begin(), read.end());
        if (measured.endWL && *measured.endWL >= *start) {
            const std::size_t needed = (*measured.endWL - *start) / increment + 1;
            if (_values.size() < needed)
                return NoColor{tr("the spectrum of %1 holds %2 values where its range from %3 to %4 nm needs %5")
                                   .arg(object.text())
                                   .arg(_values.size())
                                   .arg(*start)
                                   .arg(*measured.endWL)
                                   .arg(needed)};
        }
        const ReflectanceGridWeights& weights = weightsFor(*start, increment, _values.size());
        const auto lab = labOfXYZ(XYZ_from_reflectance_values(weights, _values.data(), _values.size()),
                                  _choice.illuminantObserver);
        if (!lab)
            return NoColor{tr("the spectrum of %1 gives no color").arg(object.text())};
        return ObjectColor{{{}, *lab, CxfPatch::Source::Spectrum},
                           _conditionIds[value.condition],
                           ObjectColor::HeldSpectrum{span, *start, increment}};
    }

    // The objects of a document share one or a few grids.
    const ReflectanceGridWeights& weightsFor(uint32_t start, uint32_t increment, std::size_t count)
    {
        const auto grid = std::make_tuple(start, increment, count);
        auto known = _weights.find(grid);
        if (known == _weights.end())
            known = _weights
                        .emplace(grid, weights_for_reflectance_grid(_choice.illuminantObserver, start, increment, count))
                        .first;
        return known->second;
    }

    CxfReadingChoice _choice;
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> _parser;
    std::optional<XMLReaderError> _failure;
    std::string _prefix;
    std::vector<At> _path{At::Document};
    std::string _text;
    std::string _spectrumText; // the spectra of the object being read
    std::string _lastConditionId;
    uint32_t _lastCondition = 0;

    QString _description;
    std::vector<Object> _objects;
    std::string _names; // made text as their colours are computed
    std::vector<LabValue> _labs;
    std::vector<SpectrumValue> _spectra;
    std::shared_ptr<SpectrumValues> _store = std::make_shared<SpectrumValues>();
    std::vector<std::string> _spectrumTexts;
    std::vector<QString> _notNumbers;
    std::vector<QString> _conditionIds; // as the values name them
    QHash<QString, uint32_t> _conditionIndex;
    std::vector<const Condition*> _conditionOfId;
    std::vector<bool> _conditionChosen; // by the index of _conditionIds
    QList<CxfCondition> _declared;      // in the document's order
    QHash<QString, Condition> _conditions;
    QString _conditionId;
    Condition _condition;
    std::vector<double> _values; // of the spectrum whose colour is computed
    std::map<std::tuple<uint32_t, uint32_t, std::size_t>, ReflectanceGridWeights> _weights;
};

} // namespace

std::optional<std::string> cxf3PrefixOfRoot(const char* name, const char* const* attributes)
{
    for (const char* const* a = attributes; *a; a += 2) {
        if (QString::fromUtf8(a[1]).trimmed() != kCxF3Namespace)
            continue;
        std::string prefix;
        if (std::strncmp(a[0], "xmlns:", 6) == 0)
            prefix = std::string(a[0] + 6) + ':';
        else if (std::strcmp(a[0], "xmlns") != 0)
            continue;
        if (prefix + "CxF" == name)
            return prefix;
    }
    return std::nullopt;
}

std::unique_ptr<FormReader> newCxF3Reader(const CxfReadingChoice& choice) { return std::make_unique<Cxf3Stream>(choice); }

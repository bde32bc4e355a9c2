// CxF3 read as expat streams it: measurement files hold tens of thousands of
// spectra, and only a handful of their elements matter here.
#include "app/CxfOtherForms.h"

#include "color/Reflectance.h"

#include <QCoreApplication>
#include <QHash>

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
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

    bool isD50TwoDegree() const
    {
        return illuminant == QLatin1String("D50") && observer == QLatin1String("2_Degree");
    }
};

struct LabValue {
    QString condition; // the Id of the condition the values name
    std::string L, A, B;
};

struct SpectrumValue {
    QString condition; // the Id of the condition the values name
    bool hasStartWL = false;
    std::optional<uint32_t> startWL; // none also for a StartWL that is no wavelength
    std::variant<std::vector<float>, QString> values; // floats, as read: a document holds a million spectra
};

struct Object {
    QString name;
    std::vector<LabValue> labs;
    std::vector<SpectrumValue> spectra;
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

QString trimmed(const std::string& text) { return QString::fromUtf8(text).trimmed(); }

// A spectrum's numbers as the parser hands its text over, in pieces that may
// split a number; each read whole, as a 32-bit float widened. Reading them as
// they come spares a copy of every spectrum's text.
class SpectrumNumbers {
public:
    void add(std::string_view piece)
    {
        std::size_t at = 0;
        while (at < piece.size() && !_bad) {
            if (isSpace(piece[at])) {
                flush();
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < piece.size() && !isSpace(piece[end]))
                ++end;
            const std::string_view part = piece.substr(at, end - at);
            if (end == piece.size()) { // it may go on in the next piece
                _carry.append(part);
                break;
            }
            if (_carry.empty()) {
                take(part);
            } else {
                _carry.append(part);
                flush();
            }
            at = end;
        }
    }

    // The numbers, or the first text that is none (up to 40 bytes of it).
    std::variant<std::vector<float>, QString> finish()
    {
        flush();
        if (_bad)
            return *_bad;
        _values.shrink_to_fit(); // kept until the document's end, so no room to spare
        return std::move(_values);
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void flush()
    {
        if (_carry.empty())
            return;
        take(_carry);
        _carry.clear();
    }

    void take(std::string_view token)
    {
        if (_bad)
            return;
        std::size_t used = 0;
        const auto number = cxfNumberOfUTF8(token, &used);
        if (number && used == token.size())
            _values.push_back(*number);
        else
            _bad = QString::fromUtf8(token.data(), static_cast<qsizetype>(std::min<std::size_t>(token.size(), 40)));
    }

    std::vector<float> _values;
    std::string _carry;
    std::optional<QString> _bad;
};

// How messages name an object, made only for a message: most objects give a colour.
struct ObjectNaming {
    const QString& name;
    qsizetype index;
    QString text() const { return objectName(name, index); }
};

class Cxf3Stream : public FormReader {
public:
    Cxf3Stream()
        : _parser(XML_ParserCreate(nullptr), &XML_ParserFree)
    {
        if (!_parser)
            return;
        XML_SetUserData(_parser.get(), this);
        XML_SetElementHandler(_parser.get(), &Cxf3Stream::started, &Cxf3Stream::ended);
        XML_SetCharacterDataHandler(_parser.get(), &Cxf3Stream::characters);
    }

    bool append(const char* bytes, std::size_t length) override { return parse(bytes, length, false); }

    CxfReading finish() override
    {
        if (!parse(nullptr, 0, true))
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
            stream->_numbers.add(std::string_view(text, static_cast<std::size_t>(length)));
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
    const QString& conditionNamed(const char* value)
    {
        const std::string_view id = value ? value : "";
        if (!_lastConditionName || id != _lastConditionId) {
            _lastConditionId = id;
            _lastConditionName = QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())).trimmed();
        }
        return *_lastConditionName;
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
                _objects.push_back({attributeText(attributes, "Name"), {}, {}});
                return At::Object;
            }
            break;
        case At::Object:
            if (named(name, "ColorValues"))
                return At::ColorValues;
            break;
        case At::ColorValues:
            if (named(name, "ColorCIELab")) {
                _objects.back().labs.push_back({conditionNamed(attribute(attributes, "ColorSpecification")), {}, {}, {}});
                return At::Lab;
            }
            if (named(name, "ReflectanceSpectrum")) {
                _objects.back().spectra.push_back({conditionNamed(attribute(attributes, "ColorSpecification")),
                                                   attribute(attributes, "StartWL") != nullptr,
                                                   wavelengthAttribute(attributes, "StartWL"),
                                                   {}});
                _numbers = {};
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
            _objects.back().labs.back().L = _text;
            break;
        case At::LabA:
            _objects.back().labs.back().A = _text;
            break;
        case At::LabB:
            _objects.back().labs.back().B = _text;
            break;
        case At::Spectrum:
            _objects.back().spectra.back().values = _numbers.finish();
            break;
        case At::Illuminant:
            _condition.illuminant = trimmed(_text);
            break;
        case At::Observer:
            _condition.observer = trimmed(_text);
            break;
        case At::Condition:
            _conditions.insert(_conditionId, _condition);
            break;
        default:
            break;
        }
        _text.clear();
    }

    // --- From the values read to colours -----------------------------------------

    CxfReading document() const
    {
        std::vector<ObjectReading> objects;
        objects.reserve(_objects.size());
        for (std::size_t i = 0; i < _objects.size(); ++i)
            objects.push_back(colorOfObject(_objects[i], static_cast<qsizetype>(i)));
        return documentOf(CxfDocument::Form::CxF3, _description, objects);
    }

    // The condition a value refers to, or why it gives no colour.
    std::variant<const Condition*, NoColor> conditionOf(const QString& id, const ObjectNaming& object) const
    {
        const auto found = _conditions.constFind(id);
        if (found == _conditions.constEnd())
            return NoColor{id.isEmpty() ? tr("the values of %1 name no ColorSpecification").arg(object.text())
                                        : tr("%1 refers to the ColorSpecification %2, which the document does "
                                             "not hold")
                                              .arg(object.text(), quotedName(id))};
        return &found.value();
    }

    // The document's own CIELAB for D50 and 2° first; a spectrum otherwise.
    ObjectReading colorOfObject(const Object& object, qsizetype index) const
    {
        const ObjectNaming shown{object.name, index};
        std::optional<NoColor> failure;
        const auto keep = [&failure](NoColor reason) {
            if (!failure || (failure->otherConditions && !reason.otherConditions))
                failure = std::move(reason);
        };
        for (const LabValue& lab : object.labs) {
            ObjectReading reading = colorOfLab(lab, shown);
            if (auto* color = std::get_if<ObjectColor>(&reading)) {
                color->patch.name = object.name;
                return reading;
            }
            keep(std::get<NoColor>(reading));
        }
        for (const SpectrumValue& spectrum : object.spectra) {
            ObjectReading reading = colorOfSpectrum(spectrum, shown);
            if (auto* color = std::get_if<ObjectColor>(&reading)) {
                color->patch.name = object.name;
                return reading;
            }
            keep(std::get<NoColor>(reading));
        }
        if (failure)
            return *failure;
        return NoColor{tr("%1 holds no CIELAB values or reflectance spectrum").arg(shown.text())};
    }

    ObjectReading colorOfLab(const LabValue& value, const ObjectNaming& object) const
    {
        auto found = conditionOf(value.condition, object);
        if (auto* failure = std::get_if<NoColor>(&found))
            return *failure;
        if (!std::get<const Condition*>(found)->isD50TwoDegree())
            return NoColor{tr("the CIELAB values of %1 were not specified with D50 illuminant and 2° observer")
                               .arg(object.text()),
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
                           value.condition};
    }

    ObjectReading colorOfSpectrum(const SpectrumValue& value, const ObjectNaming& object) const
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
        if (const auto* bad = std::get_if<QString>(&value.values))
            return NoColor{tr("the spectrum of %1 holds “%2”, which is not a number").arg(object.text(), *bad)};
        const std::vector<float>& read = std::get<std::vector<float>>(value.values);
        const std::vector<double> values(read.begin(), read.end());
        if (values.empty())
            return NoColor{tr("the spectrum of %1 holds no values").arg(object.text())};
        if (measured.endWL && *measured.endWL >= *start) {
            const std::size_t needed = (*measured.endWL - *start) / increment + 1;
            if (values.size() < needed)
                return NoColor{tr("the spectrum of %1 holds %2 values where its range from %3 to %4 nm needs %5")
                                   .arg(object.text())
                                   .arg(values.size())
                                   .arg(*start)
                                   .arg(*measured.endWL)
                                   .arg(needed)};
        }
        const ReflectanceGridWeights& weights = weightsFor(*start, increment, values.size());
        const auto lab = labOfXYZ(XYZ_D50_2deg_from_reflectance_values(weights, values.data(), values.size()));
        if (!lab)
            return NoColor{tr("the spectrum of %1 gives no color").arg(object.text())};
        return ObjectColor{{{}, *lab, CxfPatch::Source::Spectrum}, value.condition};
    }

    // The objects of a document share one or a few grids.
    const ReflectanceGridWeights& weightsFor(uint32_t start, uint32_t increment, std::size_t count) const
    {
        const auto grid = std::make_tuple(start, increment, count);
        auto known = _weights.find(grid);
        if (known == _weights.end())
            known = _weights.emplace(grid, weights_D50_2deg_for_reflectance_grid(start, increment, count)).first;
        return known->second;
    }

    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> _parser;
    std::optional<XMLReaderError> _failure;
    std::string _prefix;
    std::vector<At> _path{At::Document};
    std::string _text;
    SpectrumNumbers _numbers;
    std::string _lastConditionId;
    std::optional<QString> _lastConditionName;

    QString _description;
    std::vector<Object> _objects;
    QHash<QString, Condition> _conditions;
    QString _conditionId;
    Condition _condition;
    mutable std::map<std::tuple<uint32_t, uint32_t, std::size_t>, ReflectanceGridWeights> _weights;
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

std::unique_ptr<FormReader> newCxF3Reader() { return std::make_unique<Cxf3Stream>(); }

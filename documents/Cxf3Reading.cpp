// CxF3 read as expat streams it: measurement files hold tens of thousands of
// spectra, and only a handful of their elements matter here.
#include "documents/Cxf3Reading.h"

#include "documents/DocumentNumbers.h"
#include "documents/DocumentText.h"
#include "documents/IlluminantObserverText.h"
#include "color/ReflectanceLab.h"

#include <QHash>
#include <QStringList>

#include <expat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace {

const QString kCxF3Namespace = QStringLiteral("http://colorexchangeformat.com/CxF3-core");

// A text of the schema's vocabulary as words: "Specular_Excluded" is "specular excluded".
QString schemaWords(const QString& value) { return QString(value).replace(u'_', u' ').toLower(); }

// An angle without the zeros after its point, which tell nothing: "45.0" is "45".
QString angleText(QString angle)
{
    if (!angle.contains(u'.'))
        return angle;
    while (angle.endsWith(u'0'))
        angle.chop(1);
    if (angle.endsWith(u'.'))
        angle.chop(1);
    return angle;
}

// The measurement mode a device filter gives: a UV-cut filter M2, a polariser M3.
QString modeOfFilter(const QString& filter)
{
    if (filter.contains(QLatin1String("UVExcluded"), Qt::CaseInsensitive))
        return QStringLiteral("M2");
    if (filter.contains(QLatin1String("Polariz"), Qt::CaseInsensitive))
        return QStringLiteral("M3");
    return {};
}

// A CxF3 measurement condition: what its values were measured and computed
// under, and by which instrument. Texts as written, trimmed.
struct Condition {
    QString illuminant;
    QString observer;
    std::optional<uint32_t> startWL;
    std::optional<uint32_t> increment;
    std::optional<uint32_t> endWL;
    QString deviceIllumination; // "M0_Incandescent", "M1_Part1", "M2_UVExcluded", …
    QString deviceFilter;       // "Filter_None", "Filter_UVExcluded", "Filter_Polarizer", …
    QString devicePolarization; // "true" or "false"
    QString manufacturer, model, serialNumber;
    QString calibrationStandard; // "XRGA", …
    // Of the GeometryChoice: a single angle's, or a sphere's (with only its configuration).
    bool sphere = false;
    QString geometryConfiguration; // "Annular", "Uniplanar"; "Specular_Excluded", …
    QString illuminationAngle, measurementAngle;

    // M0 … M3 as the device's illumination names it, or failing that its filter
    // (a UV-cut filter gives M2, a polariser M3); empty when neither tells.
    QString mode() const
    {
        if (QString named = measurementModeOf(deviceIllumination); !named.isEmpty())
            return named;
        return modeOfFilter(deviceFilter);
    }

    // CxF3 names the observers "2_Degree" and "10_Degree".
    bool isFor(IlluminantObserver choice) const
    {
        return illuminantFromText(illuminant) == choice.illuminant &&
               observer == textOfObserver(choice.observer) + QLatin1String("_Degree");
    }

    // "X-Rite i1Pro 2, serial 1234": the maker before the model unless the model
    // starts with it.
    QString instrument() const
    {
        const bool makerInModel = !manufacturer.isEmpty() && model.startsWith(manufacturer, Qt::CaseInsensitive);
        const QString name = makerInModel ? model : QStringList{manufacturer, model}.join(u' ').trimmed();
        return originParts(
            {name, serialNumber.isEmpty() ? QString() : DocumentText::tr("serial %1").arg(serialNumber)});
    }

    // "M2, 45/0 annular, XRGA": the mode (or the illumination as written when
    // it names none), a filter or polariser the mode does not already tell,
    // the geometry and the calibration standard.
    QString description() const
    {
        const QString measuredMode = mode();
        const bool filterAddsNothing =
            deviceFilter.isEmpty() || deviceFilter.compare(QLatin1String("Filter_None"), Qt::CaseInsensitive) == 0 ||
            (!measuredMode.isEmpty() && modeOfFilter(deviceFilter) == measuredMode);
        const bool polarized = devicePolarization.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                               devicePolarization == QLatin1String("1");
        return originParts(
            {measuredMode.isEmpty() ? deviceIllumination : measuredMode, filterAddsNothing ? QString() : deviceFilter,
             polarized && measuredMode != QLatin1String("M3") ? DocumentText::tr("polarized") : QString(), geometry(),
             calibrationStandard});
    }

    // "45/0 annular", "sphere (specular excluded)"; empty when the document tells none.
    QString geometry() const
    {
        const QString configuration = schemaWords(geometryConfiguration);
        if (sphere)
            return configuration.isEmpty() ? DocumentText::tr("sphere")
                                           : DocumentText::tr("sphere (%1)").arg(configuration);
        const QString angles = illuminationAngle.isEmpty() || measurementAngle.isEmpty()
                                   ? QString()
                                   : angleText(illuminationAngle) + u'/' + angleText(measurementAngle);
        return QStringList{angles, configuration}.join(u' ').trimmed();
    }
};

// An object's CIELAB as read: each component the float its text gives, NaN
// for a text that gives no usable value.
struct LabValue {
    uint32_t condition; // the Id of the condition the values name, in the stream's table
    std::array<float, 3> components{kUnusable, kUnusable, kUnusable};
    static constexpr float kUnusable = std::numeric_limits<float>::quiet_NaN();
};

// What a spectrum was measured under, as its element tells; its values are
// listed in the document's spectra.
struct SpectrumFacts {
    uint32_t condition; // the Id of the condition the values name, in the stream's table
    uint32_t startWL;   // its StartWL attribute, in the stream's table
    bool operator==(const SpectrumFacts&) const = default;
};

// Values in order, equal neighbours kept once: a document's objects mostly have
// the same shape, and their spectra the same condition.
template <typename T>
class Runs {
    struct Run {
        T value;
        std::size_t count;
    };

public:
    void append(const T& value)
    {
        if (runs_.empty() || !(runs_.back().value == value))
            runs_.push_back({value, 0});
        ++runs_.back().count;
    }

    // The values from the first, one by one.
    class Reader {
    public:
        explicit Reader(const Runs& runs) : runs_(runs.runs_) {}
        const T& next()
        {
            while (used_ == runs_[run_].count) {
                ++run_;
                used_ = 0;
            }
            ++used_;
            return runs_[run_].value;
        }

    private:
        const std::vector<Run>& runs_;
        std::size_t run_ = 0;
        std::size_t used_ = 0;
    };

private:
    std::vector<Run> runs_;
};

// Spectra listed but not held as floats: the reader's own marks.
constexpr uint16_t kPending = CxfSpectra::Entry::kNotHeld;        // being read
constexpr uint16_t kNotNumbers = CxfSpectra::Entry::kNotHeld + 1; // the first text that is no number, in the stream's table

struct ObjectValues {
    uint32_t labs = 0;    // the next so many of the stream's
    uint32_t spectra = 0; // the next so many of the stream's
    bool operator==(const ObjectValues&) const = default;
};

// A StartWL attribute: absent, or a wavelength (none for one that is no wavelength).
struct StartWL {
    bool given = false;
    std::optional<uint32_t> wavelength;
    bool operator==(const StartWL&) const = default;
};

// Where in the document the parser is: the elements read, and Other for the
// rest, whose content is passed over. A Field's text is one the reader keeps
// whole, as field_ says where.
enum class At {
    Document,
    Root,
    FileInformation,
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
    MeasurementSpec,
    GeometryChoice,
    Geometry,
    Device,
    Field,
    Other,
};

bool holdsText(At at)
{
    switch (at) {
    case At::LabL:
    case At::LabA:
    case At::LabB:
    case At::Field:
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

// A spectrum's numbers as expat hands its text over, in pieces cut anywhere:
// the whole numbers of a piece are read at once, one cut by its end waits for
// the rest. The same numbers, and the same first text that is none, as the
// whole text read at once.
class SpectrumNumbers {
public:
    template <typename Add>
    void feed(std::string_view piece, Add&& add)
    {
        if (bad_)
            return;
        if (!partial_.empty()) {
            const std::size_t end = std::min(piece.find_first_of(kSpaces), piece.size());
            partial_.append(piece.substr(0, end));
            if (end == piece.size())
                return;
            bad_ = readSpectrumNumbers(partial_, add);
            partial_.clear();
            piece.remove_prefix(end);
            if (bad_)
                return;
        }
        const std::size_t lastSpace = piece.find_last_of(kSpaces);
        const std::size_t whole = lastSpace == std::string_view::npos ? 0 : lastSpace + 1;
        bad_ = readSpectrumNumbers(piece.substr(0, whole), add);
        if (!bad_)
            partial_.assign(piece.substr(whole));
    }

    // The first text that is no number, if any; then ready for the next spectrum.
    template <typename Add>
    std::optional<QString> finish(Add&& add)
    {
        if (!bad_ && !partial_.empty())
            bad_ = readSpectrumNumbers(partial_, add);
        partial_.clear();
        return std::exchange(bad_, std::nullopt);
    }

private:
    static constexpr std::string_view kSpaces = " \t\n\r";
    std::string partial_;
    std::optional<QString> bad_;
};

// How messages name an object, made only for a message: most objects give a colour.
struct ObjectNaming {
    const QString& name;
    qsizetype index;
    QString text() const { return objectName(name, index); }
};

class Cxf3Stream : public FormReader {
public:
    explicit Cxf3Stream(const CxfReadingChoice& choice)
        : choice_(choice), parser_(XML_ParserCreate(nullptr), &XML_ParserFree)
    {
        if (!parser_)
            return;
        XML_SetUserData(parser_.get(), this);
        XML_SetElementHandler(parser_.get(), &Cxf3Stream::started, &Cxf3Stream::ended);
        XML_SetCharacterDataHandler(parser_.get(), &Cxf3Stream::characters);
    }

    bool append(const char* bytes, std::size_t length) override { return parse(bytes, length, false); }

    CxfReading finish(const char* bytes, std::size_t length) override
    {
        if (!parse(bytes, length, true))
            return invalidXML(*failure_);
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
        const At at = stream->path_.back();
        if (at == At::Spectrum)
            stream->spectrumNumbers_.feed({text, static_cast<std::size_t>(length)},
                                          [stream](float value) { stream->store_->add(value); });
        else if (holdsText(at))
            stream->text_.append(text, static_cast<std::size_t>(length));
    }

    bool parse(const char* bytes, std::size_t length, bool isFinal)
    {
        if (!parser_)
            failure_ = XMLReaderError{QString::fromUtf8(XML_ErrorString(XML_ERROR_NO_MEMORY))};
        if (failure_) // asked again, expat would count the lines up to the fault twice
            return false;
        if (!parseInSlices(parser_.get(), bytes, length, isFinal)) {
            failure_ = parserError(parser_.get());
            return false;
        }
        return true;
    }

    bool named(const XML_Char* name, const char* localName) const
    {
        return std::strncmp(name, prefix_.data(), prefix_.size()) == 0 &&
               std::strcmp(name + prefix_.size(), localName) == 0;
    }

    // Objects name one of a few conditions: their names are made once.
    uint32_t conditionNamed(const char* value)
    {
        const std::string_view id = value ? value : "";
        if (conditionIds_.empty() || id != lastConditionId_) {
            lastConditionId_ = id;
            const QString name = QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())).trimmed();
            const auto known = conditionIndex_.constFind(name);
            if (known != conditionIndex_.constEnd()) {
                lastCondition_ = known.value();
            } else {
                lastCondition_ = uint32_t(conditionIds_.size());
                conditionIndex_.insert(name, lastCondition_);
                conditionIds_.push_back(name);
            }
        }
        return lastCondition_;
    }

    At field(QString& text)
    {
        field_ = &text;
        return At::Field;
    }

    // The one of the names that an element is, as the field it fills; none for another.
    template <std::size_t N>
    std::optional<At> fieldNamed(const XML_Char* name, const std::pair<const char*, QString*> (&fields)[N])
    {
        for (const auto& [localName, text] : fields)
            if (named(name, localName))
                return field(*text);
        return std::nullopt;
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
            // The first of each that tells something.
            if (named(name, "Description"))
                return description_.isEmpty() ? field(description_) : At::Other;
            if (named(name, "Creator"))
                return creator_.isEmpty() ? field(creator_) : At::Other;
            if (named(name, "CreationDate"))
                return creationDate_.isEmpty() ? field(creationDate_) : At::Other;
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
                patches_.append({QString::fromUtf8(name.data(), qsizetype(name.size())).trimmed(), {}});
                object_ = {};
                return At::Object;
            }
            break;
        case At::Object:
            if (named(name, "ColorValues"))
                return At::ColorValues;
            break;
        case At::ColorValues:
            if (named(name, "ColorCIELab")) {
                labs_.push_back({conditionNamed(attribute(attributes, "ColorSpecification"))});
                ++object_.labs;
                return At::Lab;
            }
            if (named(name, "ReflectanceSpectrum")) {
                const char* start = attribute(attributes, "StartWL");
                spectrumFacts_.append({conditionNamed(attribute(attributes, "ColorSpecification")),
                                          startWLNamed({start != nullptr, wavelengthAttribute(attributes, "StartWL")})});
                spectra_.list({kPending});
                ++object_.spectra;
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
                conditionId_ = attributeText(attributes, "Id");
                condition_ = {};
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
            if (auto at = fieldNamed(name, {{"Illuminant", &condition_.illuminant}, {"Observer", &condition_.observer}}))
                return *at;
            break;
        case At::MeasurementSpec:
            if (named(name, "WavelengthRange")) {
                condition_.startWL = wavelengthAttribute(attributes, "StartWL");
                condition_.increment = wavelengthAttribute(attributes, "Increment");
                condition_.endWL = wavelengthAttribute(attributes, "EndWL");
            }
            if (named(name, "GeometryChoice"))
                return At::GeometryChoice;
            if (named(name, "Device"))
                return At::Device;
            if (named(name, "CalibrationStandard"))
                return field(condition_.calibrationStandard);
            break;
        case At::GeometryChoice:
            if (named(name, "SingleAngle"))
                return At::Geometry;
            if (named(name, "SphereGeometry")) {
                condition_.sphere = true;
                return At::Geometry;
            }
            break;
        case At::Geometry:
            if (auto at = fieldNamed(name, {{"SingleAngleConfiguration", &condition_.geometryConfiguration},
                                            {"SphereGeometryConfiguration", &condition_.geometryConfiguration},
                                            {"IlluminationAngle", &condition_.illuminationAngle},
                                            {"MeasurementAngle", &condition_.measurementAngle}}))
                return *at;
            break;
        case At::Device:
            if (auto at = fieldNamed(name, {{"DeviceIllumination", &condition_.deviceIllumination},
                                            {"DeviceFilter", &condition_.deviceFilter},
                                            {"DevicePolarization", &condition_.devicePolarization},
                                            {"Manufacturer", &condition_.manufacturer},
                                            {"Model", &condition_.model},
                                            {"SerialNumber", &condition_.serialNumber}}))
                return *at;
            break;
        default:
            break;
        }
        return At::Other;
    }

    void start(const XML_Char* name, const XML_Char** attributes)
    {
        if (path_.back() == At::Document) { // a CxF3 root, as the stream was found to start
            prefix_ = cxf3PrefixOfRoot(name, attributes).value_or(std::string());
            path_.push_back(At::Root);
            return;
        }
        path_.push_back(childOf(path_.back(), name, attributes));
        text_.clear();
    }

    void end()
    {
        const At at = path_.back();
        path_.pop_back();
        switch (at) {
        case At::Field:
            *field_ = trimmed(text_);
            break;
        case At::LabL:
        case At::LabA:
        case At::LabB:
            labs_.back().components[std::size_t(at) - std::size_t(At::LabL)] = labComponentOf(text_);
            break;
        case At::Spectrum:
            keepSpectrum(spectra_.listed(uint32_t(spectra_.listedCount() - 1)));
            break;
        case At::Object:
            objects_.append(object_);
            break;
        case At::Condition:
            if (!conditions_.contains(conditionId_))
                declared_.append({conditionId_, condition_.mode()});
            conditions_.insert(conditionId_, condition_);
            break;
        default:
            break;
        }
        text_.clear();
    }

    static float labComponentOf(const std::string& text)
    {
        const auto number = cxfNumberOfUTF8(text);
        return number && isUsableLabValue(*number) ? *number : LabValue::kUnusable;
    }

    // A spectrum just read, its values added as they streamed: its floats, or the first text that is none.
    void keepSpectrum(CxfSpectra::Entry& entry)
    {
        std::optional<QString> bad = spectrumNumbers_.finish([this](float value) { store_->add(value); });
        const SpectrumValues::Span span = bad ? SpectrumValues::Span{} : store_->finish();
        if (!bad && !CxfSpectra::fitsEntry(span))
            bad = DocumentText::tr("(more values than can be held)");
        if (bad) {
            store_->drop();
            entry = {kNotNumbers, CxfSpectra::Entry::kNoGrid, uint32_t(notNumbers_.size())};
            notNumbers_.push_back(std::move(*bad));
        } else {
            entry = {uint16_t(span.block), CxfSpectra::Entry::kNoGrid, uint32_t(span.offset), uint32_t(span.count)};
        }
    }

    // StartWL attributes repeat: each is kept once.
    uint32_t startWLNamed(const StartWL& start)
    {
        if (startWLs_.empty() || !(startWLs_[lastStartWL_] == start)) {
            const auto known = std::find(startWLs_.begin(), startWLs_.end(), start);
            lastStartWL_ = uint32_t(known - startWLs_.begin());
            if (known == startWLs_.end())
                startWLs_.push_back(start);
        }
        return lastStartWL_;
    }

    // --- From the values read to colours -----------------------------------------

    CxfReading document()
    {
        for (const QString& id : conditionIds_) {
            const auto found = conditions_.constFind(id);
            conditionOfId_.push_back(found == conditions_.constEnd() ? nullptr : &found.value());
            conditionChosen_.push_back(choice_.condition.isEmpty() ||
                                       (found != conditions_.constEnd() &&
                                        isChosenCondition({id, found->mode()}, choice_.condition)));
        }
        const qsizetype objectCount = patches_.size();
        DocumentPatches patches(CxfDocument::Form::CxF3, description_, std::move(patches_), choice_);
        patches.setConditions(declared_);
        if (unknownCondition(declared_, choice_.condition))
            return patches.finish();
        const LabValue* lab = labs_.data();
        uint32_t spectrum = 0;
        Runs<ObjectValues>::Reader objects(objects_);
        Runs<SpectrumFacts>::Reader facts(spectrumFacts_);
        for (qsizetype i = 0; i < objectCount; ++i) {
            const ObjectValues& object = objects.next();
            objectFacts_.clear();
            for (uint32_t k = 0; k < object.spectra; ++k)
                objectFacts_.push_back(facts.next());
            firstSpectrum_ = spectrum;
            patches.add(colorOfObject(patches.nameOf(i), i, {lab, object.labs}, spectrum, object.spectra));
            lab += object.labs;
            spectrum += object.spectra;
        }
        patches.setSpectra(std::move(spectra_));
        patches.setOrigin(originOf(patches.takenCondition()));
        return patches.finish();
    }

    MeasurementOrigin originOf(const std::optional<QString>& taken) const
    {
        const auto found = taken ? conditions_.constFind(*taken) : conditions_.constEnd();
        if (found == conditions_.constEnd())
            return {{}, {}, creationDate_, creator_};
        return {found->instrument(), found->description(), creationDate_, creator_};
    }

    // The condition a value refers to, or why it gives no colour.
    std::variant<const Condition*, NoColor> conditionOf(uint32_t condition, const ObjectNaming& object) const
    {
        if (const Condition* found = conditionOfId_[condition])
            return found;
        const QString& id = conditionIds_[condition];
        return NoColor{id.isEmpty()
                           ? DocumentText::tr("the values of %1 name no ColorSpecification").arg(object.text())
                           : DocumentText::tr("%1 refers to the ColorSpecification %2, which the document does "
                                              "not hold")
                                 .arg(object.text(), quotedName(id))};
    }

    // The document's own CIELAB for the chosen illuminant and observer first; a spectrum otherwise.
    ObjectReading colorOfObject(const QString& name, qsizetype index, std::span<const LabValue> labs,
                                uint32_t firstSpectrum, uint32_t spectra)
    {
        const ObjectNaming shown{name, index};
        std::optional<NoColor> failure;
        const auto keep = [&failure](NoColor reason) {
            if (!failure || (failure->otherConditions && !reason.otherConditions))
                failure = std::move(reason);
        };
        for (const LabValue& lab : labs) {
            if (!conditionChosen_[lab.condition])
                continue;
            ObjectReading reading = colorOfLab(lab, shown);
            if (auto* color = std::get_if<ObjectColor>(&reading)) {
                color->patch.name = name;
                color->patch.spectrum = spectrumBeside(lab.condition, firstSpectrum, spectra);
                return reading;
            }
            keep(std::get<NoColor>(reading));
        }
        for (uint32_t spectrum = firstSpectrum; spectrum < firstSpectrum + spectra; ++spectrum) {
            if (!conditionChosen_[factsOf(spectrum).condition])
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
        if (!choice_.condition.isEmpty())
            return NoColor{DocumentText::tr("%1 holds no values of the condition %2")
                               .arg(shown.text(), quotedName(choice_.condition))};
        return NoColor{DocumentText::tr("%1 holds no CIELAB values or reflectance spectrum").arg(shown.text())};
    }

    ObjectReading colorOfLab(const LabValue& value, const ObjectNaming& object) const
    {
        auto found = conditionOf(value.condition, object);
        if (auto* failure = std::get_if<NoColor>(&found))
            return *failure;
        if (!std::get<const Condition*>(found)->isFor(choice_.illuminantObserver))
            return NoColor{DocumentText::tr("the CIELAB values of %1 were not specified with %2 illuminant and %3 observer")
                               .arg(object.text(), textOfIlluminant(choice_.illuminantObserver.illuminant),
                                    displayNameOfObserver(choice_.illuminantObserver.observer)),
                           true};
        const char* const names[3] = {"L", "A", "B"};
        for (int k = 0; k < 3; ++k)
            if (std::isnan(value.components[k]))
                return NoColor{DocumentText::tr("%1 has no usable %2 value").arg(object.text(), QLatin1String(names[k]))};
        const auto& [L, a, b] = value.components;
        return ObjectColor{{{}, {L, a, b, 1.0}, CxfPatch::Source::Lab},
                           conditionIds_[value.condition]};
    }

    // A spectrum's values as floats, or the first text that is no number.
    std::variant<SpectrumValues::Span, QString> floatsOf(uint32_t spectrum)
    {
        const CxfSpectra::Entry& entry = spectra_.listed(spectrum);
        if (entry.block == kNotNumbers)
            return notNumbers_[entry.offset];
        return SpectrumValues::Span{entry.block, entry.offset, entry.count};
    }

    const SpectrumFacts& factsOf(uint32_t spectrum) const { return objectFacts_[spectrum - firstSpectrum_]; }

    // A spectrum's first wavelength (its own StartWL, else its condition's) and
    // its condition's increment; each none where it is not told (an increment of 0 is none).
    struct Grid {
        std::optional<uint32_t> start;
        std::optional<uint32_t> increment;
    };
    Grid gridOf(uint32_t spectrum, const Condition& measured) const
    {
        const StartWL& given = startWLs_[factsOf(spectrum).startWL];
        const bool stepped = measured.increment && *measured.increment != 0;
        return {given.given ? given.wavelength : measured.startWL, stepped ? measured.increment : std::nullopt};
    }

    // The spectrum an object whose colour is its CIELAB keeps beside it: of the
    // same condition if it has one, else of another chosen one.
    uint32_t spectrumBeside(uint32_t labCondition, uint32_t first, uint32_t count)
    {
        const auto kept = [this](uint32_t spectrum) {
            const Condition* measured = conditionOfId_[factsOf(spectrum).condition];
            if (!conditionChosen_[factsOf(spectrum).condition] || !measured)
                return false;
            const Grid grid = gridOf(spectrum, *measured);
            return grid.start && grid.increment && std::holds_alternative<SpectrumValues::Span>(floatsOf(spectrum)) &&
                   spectra_.place(spectrum, *grid.start, *grid.increment);
        };
        for (const bool sameCondition : {true, false})
            for (uint32_t spectrum = first; spectrum < first + count; ++spectrum)
                if ((factsOf(spectrum).condition == labCondition) == sameCondition && kept(spectrum))
                    return spectrum;
        return CxfSpectra::kNone;
    }

    ObjectReading colorOfSpectrum(uint32_t spectrum, const ObjectNaming& object)
    {
        const uint32_t condition = factsOf(spectrum).condition;
        auto found = conditionOf(condition, object);
        if (auto* failure = std::get_if<NoColor>(&found))
            return *failure;
        const Condition& measured = *std::get<const Condition*>(found);
        const Grid grid = gridOf(spectrum, measured);
        if (!grid.start)
            return NoColor{DocumentText::tr("the spectrum of %1 has no first wavelength (StartWL)").arg(object.text())};
        if (!grid.increment)
            return NoColor{DocumentText::tr("the spectrum of %1 has no wavelength increment in whole nanometres "
                                            "(WavelengthRange Increment)")
                               .arg(object.text())};
        const uint32_t start = *grid.start;
        const uint32_t increment = *grid.increment;
        const auto floats = floatsOf(spectrum);
        if (const auto* bad = std::get_if<QString>(&floats))
            return NoColor{
                DocumentText::tr("the spectrum of %1 holds “%2”, which is not a number").arg(object.text(), *bad)};
        const SpectrumValues::Span span = std::get<SpectrumValues::Span>(floats);
        if (span.count == 0)
            return NoColor{DocumentText::tr("the spectrum of %1 holds no values").arg(object.text())};
        const auto read = store_->values(span);
        values_.assign(read.begin(), read.end());
        if (measured.endWL && *measured.endWL >= start) {
            const std::size_t needed = (*measured.endWL - start) / increment + 1;
            if (values_.size() < needed)
                return NoColor{
                    DocumentText::tr("the spectrum of %1 holds %2 values where its range from %3 to %4 nm needs %5")
                        .arg(object.text())
                        .arg(values_.size())
                        .arg(start)
                        .arg(*measured.endWL)
                        .arg(needed)};
        }
        const auto lab = reflectance_.labOf(start, increment, values_.data(), values_.size());
        if (!lab)
            return NoColor{DocumentText::tr("the spectrum of %1 gives no color").arg(object.text())};
        ObjectColor color{{{}, *lab, CxfPatch::Source::Spectrum}, conditionIds_[condition]};
        if (spectra_.place(spectrum, start, increment))
            color.patch.spectrum = spectrum;
        return color;
    }

    CxfReadingChoice choice_;
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser_;
    std::optional<XMLReaderError> failure_;
    std::string prefix_;
    std::vector<At> path_{At::Document};
    std::string text_;
    SpectrumNumbers spectrumNumbers_; // of the spectrum being read, as it streams
    std::string lastConditionId_;
    uint32_t lastCondition_ = 0;

    QString description_, creator_, creationDate_; // of the FileInformation
    QString* field_ = nullptr; // of the Field being read
    QList<CxfPatch> patches_; // one per object, named as read; their colours are computed at the end
    Runs<ObjectValues> objects_;
    ObjectValues object_; // being read
    std::vector<LabValue> labs_;
    std::shared_ptr<SpectrumValues> store_ = std::make_shared<SpectrumValues>();
    CxfSpectra spectra_{store_}; // every spectrum read
    Runs<SpectrumFacts> spectrumFacts_; // in the order of spectra_
    std::vector<SpectrumFacts> objectFacts_; // of the object whose colour is computed, from firstSpectrum_
    uint32_t firstSpectrum_ = 0;
    std::vector<StartWL> startWLs_;
    uint32_t lastStartWL_ = 0;
    std::vector<QString> notNumbers_;
    std::vector<QString> conditionIds_; // as the values name them
    QHash<QString, uint32_t> conditionIndex_;
    std::vector<const Condition*> conditionOfId_;
    std::vector<bool> conditionChosen_; // by the index of conditionIds_
    QList<CxfCondition> declared_;      // in the document's order
    QHash<QString, Condition> conditions_;
    QString conditionId_;
    Condition condition_;
    std::vector<double> values_; // of the spectrum whose colour is computed
    ReflectanceOnGrids reflectance_{choice_.illuminantObserver};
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

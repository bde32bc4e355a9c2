// CxF3 (ISO 17972) and CxF 1.0 documents, which current instrument and
// colour-library software writes, read into the same patches as the older form.
#pragma once

#include "documents/CxfImport.h"
#include "xml/XMLReader.h"

#include <QByteArray>
#include <QVariantMap>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

inline const QString kCxF3Namespace = QStringLiteral("http://colorexchangeformat.com/CxF3-core");

// The name that marks a document without a user-given one.
inline const QString kUntitledPalette = QStringLiteral("Untitled palette");

// One form's reader, given a document's bytes in pieces from its first, in the
// encoding the document declares (UTF-8 when it declares none).
class FormReader {
public:
    virtual ~FormReader() = default;
    // False once the document is known to give nothing; finish then tells why.
    virtual bool append(const char* bytes, std::size_t length) = 0;
    // The last bytes (none, or all that was not appended), then what the document gives.
    virtual CxfReading finish(const char* bytes, std::size_t length) = 0;
};

// A document whose root is a CxF3 "CxF" in that namespace (any prefix, or the
// default namespace), read as it streams. Namespace processing stays off: the
// prefix is the one the root binds to the namespace.
std::unique_ptr<FormReader> newCxF3Reader(const CxfReadingChoice& choice);

// The prefix (with its colon; empty for the default namespace) that a root's
// own attributes bind to the CxF3 namespace and that names it "CxF"; none for
// any other root.
std::optional<std::string> cxf3PrefixOfRoot(const char* name, const char* const* attributes);

// The older form's tree below its root "CxF:CxF".
CxfReading readColorSetDocument(const QVariant& cxf, const CxfReadingChoice& choice);

// A tree whose root is a CxF 1.0 "CXF"; none otherwise.
std::optional<CxfReading> readCxF1Document(const QVariantMap& tree, const CxfReadingChoice& choice);

// The refusals all forms share: colours measured for other conditions than
// the chosen ones (with what the document holds, where that can be told), and
// values that give no colour at all.
CxfRefusal notChosenIlluminantObserver(IlluminantObserver choice, const QString& holds = {});
CxfRefusal unusableValues(const QString& message);
CxfRefusal invalidXML(const XMLReaderError& error);
// For a chosen condition that none of a document's is; none when one is, or none is chosen.
std::optional<CxfRefusal> unknownCondition(const QList<CxfCondition>& conditions, const QString& chosen);

// A CIELAB value that a comparison can use: finite and within ±1000. L* above
// 100 stays, as fluorescent samples measure.
bool isUsableLabValue(double value);

// A plain decimal ("0.0421", "95") whose digits a float holds exactly, read with
// one division of exact floats, which rounds as from_chars does; none for any
// other number (an exponent, more digits), which from_chars reads.
inline std::optional<float> exactShortDecimal(const char* p, const char* end, const char** after)
{
    constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr uint64_t kExactInFloat = uint64_t(1) << 24;
    constexpr std::ptrdiff_t kLongest = 19; // digits that cannot overflow 64 bits
    const auto digitsFrom = [end](const char*& at, uint64_t& digits) {
        const char* const first = at;
        for (; at < end && unsigned(*at - '0') <= 9; ++at)
            digits = digits * 10 + unsigned(*at - '0');
        return at - first;
    };
    uint64_t digits = 0;
    std::ptrdiff_t count = digitsFrom(p, digits);
    std::ptrdiff_t decimals = 0;
    if (p < end && *p == '.') {
        ++p;
        decimals = digitsFrom(p, digits);
        count += decimals;
    }
    if ((p < end && (*p == 'e' || *p == 'E')) || count > kLongest || digits > kExactInFloat || decimals > 10)
        return std::nullopt;
    *after = p;
    return float(digits) / kPowersOfTen[decimals];
}

// cxfNumber on UTF-8, telling how many bytes the number took (white space before it included).
std::optional<float> cxfNumberOfUTF8(std::string_view text, std::size_t* used = nullptr);

// --- What the later forms share ------------------------------------------------

// An object's colour and the measurement condition it was taken under.
struct ObjectColor {
    // Values a reader holds in the document's spectrum values, on their grid.
    struct HeldSpectrum {
        SpectrumValues::Span span;
        uint32_t startNm;
        uint32_t increment;
    };
    CxfPatch patch;
    QString condition;
    std::variant<std::monostate, HeldSpectrum, MeasuredSpectrum> spectrum = {};
};

// Why an object gives no colour. Values measured for another illuminant or
// observer are told apart: a document holding only those gets the alert that
// says so.
struct NoColor {
    QString reason;
    bool otherConditions = false;
};

using ObjectReading = std::variant<ObjectColor, NoColor>;

// The patches of one measurement condition, the first that gives a colour:
// averaging M0 with M2 measurements, or targets with what was measured of
// them, would mix conditions. The others count as skipped. A document without
// a name is an untitled palette. Objects are added one by one, so that a
// million of them are never all held as readings.
class DocumentPatches {
public:
    // Held spectra lie in values, which the document then shares.
    DocumentPatches(CxfDocument::Form form, const QString& name, std::size_t objects, const CxfReadingChoice& choice,
                    std::shared_ptr<SpectrumValues> values = std::make_shared<SpectrumValues>());
    // The patches a reader made as it read, one per object in order, whose
    // colours are then added in that order: each is kept in its own or an
    // earlier place, so that a million patches are never held twice. Their
    // spectra are the reader's, given before finish.
    DocumentPatches(CxfDocument::Form form, const QString& name, QList<CxfPatch> patches,
                    const CxfReadingChoice& choice);
    const QString& nameOf(qsizetype object) const { return _document.patches[object].name; }
    void setSpectra(CxfSpectra spectra) { _document.spectra = std::move(spectra); }

    void add(ObjectReading object);
    // An object of another condition than the one taken, which the reader tells apart itself.
    void passOver();
    // What the document holds; a chosen condition that is none of them refuses the document.
    void setConditions(QList<CxfCondition> conditions);
    CxfReading finish();

private:
    CxfDocument _document;
    std::optional<qsizetype> _written; // in place: the patches kept so far
    CxfReadingChoice _choice;
    std::optional<NoColor> _firstFailure;
    bool _onlyOtherConditions = true;
    std::optional<QString> _chosen;
    bool _severalConditions = false;
};

// How messages name an object: “its name”, or its place.
QString quotedName(const QString& name);
QString objectName(const QString& name, qsizetype index);

// A whole number of nanometres, "nm" allowed after it.
std::optional<uint32_t> wavelengthOf(const std::optional<QString>& text);
std::optional<uint32_t> wavelengthOfUTF8(std::string_view text);

// CIELAB of a reflectance's XYZ against the chosen white; none for a spectrum the sums refused.
std::optional<ColorTuple> labOfXYZ(const ColorTuple& XYZ, IlluminantObserver choice);
std::optional<ColorTuple> labOfReflectance(const std::vector<spectral_nm_e>& spectrum, IlluminantObserver choice);

// CIELAB of reflectances sampled on even grids, each grid's weights made once:
// a document's spectra share one or a few.
class ReflectanceOnGrids {
public:
    explicit ReflectanceOnGrids(IlluminantObserver choice) : _choice(choice) {}
    std::optional<ColorTuple> labOf(uint32_t startNm, uint32_t increment, const double* values, std::size_t count);

private:
    IlluminantObserver _choice;
    std::map<std::tuple<uint32_t, uint32_t, std::size_t>, ReflectanceGridWeights> _weights;
};

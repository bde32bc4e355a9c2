// CxF3 (ISO 17972) and CxF 1.0 documents, which current instrument and
// colour-library software writes, read into the same patches as the older form.
#pragma once

#include "app/CxfImport.h"
#include "xml/XMLReader.h"

#include <QByteArray>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    virtual CxfReading finish() = 0;
};

// A document whose root is a CxF3 "CxF" in that namespace (any prefix, or the
// default namespace), read as it streams. Namespace processing stays off: the
// prefix is the one the root binds to the namespace.
std::unique_ptr<FormReader> newCxF3Reader();

// The prefix (with its colon; empty for the default namespace) that a root's
// own attributes bind to the CxF3 namespace and that names it "CxF"; none for
// any other root.
std::optional<std::string> cxf3PrefixOfRoot(const char* name, const char* const* attributes);

// The older form's tree below its root "CxF:CxF".
CxfReading readColorSetDocument(const QVariant& cxf);

// A tree whose root is a CxF 1.0 "CXF"; none otherwise.
std::optional<CxfReading> readCxF1Document(const QVariantMap& tree);

// The refusals all forms share: colours measured for other conditions, and
// values that give no colour at all.
CxfRefusal notD50TwoDegree(const QString& holds = {});
CxfRefusal unusableValues(const QString& message);
CxfRefusal invalidXML(const XMLReaderError& error);

// A CIELAB value that a comparison can use: finite and within ±1000. L* above
// 100 stays, as fluorescent samples measure.
bool isUsableLabValue(double value);

// cxfNumber on UTF-8, telling how many bytes the number took (white space before it included).
std::optional<float> cxfNumberOfUTF8(std::string_view text, std::size_t* used = nullptr);

// --- What the later forms share ------------------------------------------------

// An object's colour and the measurement condition it was taken under.
struct ObjectColor {
    CxfPatch patch;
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

// The patches of one measurement condition, the first that gives a colour:
// averaging M0 with M2 measurements, or targets with what was measured of
// them, would mix conditions. The others count as skipped. A document without
// a name is an untitled palette.
CxfReading documentOf(CxfDocument::Form form, const QString& name, const std::vector<ObjectReading>& objects);

// How messages name an object: “its name”, or its place.
QString quotedName(const QString& name);
QString objectName(const QString& name, qsizetype index);

// A whole number of nanometres, "nm" allowed after it.
std::optional<uint32_t> wavelengthOf(const std::optional<QString>& text);
std::optional<uint32_t> wavelengthOfUTF8(std::string_view text);

// CIELAB D50, 2° of a reflectance's XYZ; none for a spectrum the sums refused.
std::optional<ColorTuple> labOfXYZ(const ColorTuple& XYZ);
std::optional<ColorTuple> labOfReflectance(const std::vector<spectral_nm_e>& spectrum);

/*
 * Turns the XML text of a CxF document into one CIELAB colour with a caption, or into a refusal
 * that says what to log, sound or show. The parsed tree is walked level by level from the root to
 * the colour set, and the first missing level ends the import with its own reason. Illuminant and
 * observer are checked before a colour value is read, so values for other conditions cannot reach
 * the result. A lone patch is taken as it is, a list is averaged.
 */
#include "app/CxfImport.h"

#include "xml/XMLReader.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("CxfImport", text); }

const QString kUntitledPalette = QStringLiteral("Untitled palette");
const QString kSeparator = QStringLiteral(" \u2013\u2013 ");

// Where one element is expected a document may hold several (a list): the first
// is read. An element with attributes where text is expected holds its text
// under "text".
QVariant firstOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        // An empty list becomes an invalid variant, which the callers treat just like a missing
        // element.
        return list.isEmpty() ? QVariant() : list.first();
    }
    return value;
}

QVariantMap elementOf(const QVariant& value) { return firstOf(value).toMap(); }

// Lookups can be nested without checks in between: a missing or textual element converts to an
// empty map, whose value() is an invalid variant. Testing the last result is enough.
QVariant child(const QVariant& element, const QString& key) { return elementOf(element).value(key); }

std::optional<QString> textOf(const QVariant& value)
{
    const QVariant first = firstOf(value);
    if (first.typeId() == QMetaType::QString)
        return first.toString();
    if (first.typeId() == QMetaType::QVariantMap) {
        const QVariant text = first.toMap().value(kXMLReaderTextNodeKey);
        if (text.typeId() == QMetaType::QString)
            return text.toString();
    }
    return std::nullopt;
}

CxfRefusal logged(CxfRefusal::Reason reason, const char* line, bool beep = false)
{
    return {reason, QString::fromLatin1(line), beep, {}, {}};
}

const char* const kUnusableTitle = "The specified Lab colors cannot be used for comparison.";

CxfRefusal alerted(CxfRefusal::Reason reason, const QString& message)
{
    return {reason, {}, true, tr(kUnusableTitle), message};
}

bool measuredForD50TwoDegree(const QVariant& colorSet)
{
    const QVariant tristimulus = child(child(colorSet, QStringLiteral("CxF:CollectionColorSpaceSpecification")),
                                       QStringLiteral("CxF:ColorSpaceSpecificationSpectrumTristimulus"));
    const auto illuminant =
        textOf(child(child(tristimulus, QStringLiteral("CxF:IlluminationOptions")), QStringLiteral("CxF:Illuminant")));
    const auto fieldOfView = textOf(child(tristimulus, QStringLiteral("CxF:FieldOfView")));
    // An absent optional never equals a string, so a document that omits either specification is
    // refused like one that names another. The comparison is exact, including case and white
    // space.
    return illuminant == QStringLiteral("Illuminant_D50") && fieldOfView == QStringLiteral("FieldOfView_2_Degree");
}

// How a refusal names a patch: by its name, or by its place in the document.
QString patchName(const QVariantMap& patch, qsizetype index)
{
    const auto name = textOf(patch.value(QStringLiteral("ColorName")));
    if (name && !name->isEmpty())
        return tr("“%1”").arg(*name);
    return tr("number %1").arg(index + 1);
}

// A patch's L*, a*, b*, or the refusal that names what is missing or unusable.
std::variant<ColorTuple, CxfRefusal> labOfPatch(const QVariantMap& patch, qsizetype index)
{
    const QVariant lab = patch.value(QStringLiteral("CxF:ColorSpaceCIELab"));
    if (!lab.isValid())
        return alerted(CxfRefusal::Reason::UnusableValues,
                       tr("The color %1 has no CIELAB values (CxF:ColorSpaceCIELab).").arg(patchName(patch, index)));
    double components[3];
    const char* const keys[3] = {"CxF:L", "CxF:A", "CxF:B"};
    for (int k = 0; k < 3; ++k) {
        const QString key = QString::fromLatin1(keys[k]);
        const auto text = textOf(child(lab, key));
        if (!text)
            return alerted(CxfRefusal::Reason::UnusableValues,
                           tr("The color %1 has no %2 value.").arg(patchName(patch, index), key));
        const auto number = cxfNumber(*text);
        // One arg() call with three strings replaces the markers in a single pass, so a percent
        // sign in the document's own text is not taken for a marker. Quoting at most 40 characters
        // bounds the message.
        if (!number)
            return alerted(CxfRefusal::Reason::UnusableValues,
                           tr("The %1 value “%2” of the color %3 is not a decimal number a 32-bit float holds.")
                               .arg(key, text->trimmed().left(40), patchName(patch, index)));
        components[k] = *number;
    }
    return ColorTuple{components[0], components[1], components[2], 1.0};
}

QString labelForOnePatch(const std::optional<QString>& setName, const QVariantMap& patch)
{
    if (setName && *setName != kUntitledPalette)
        return *setName + kSeparator + tr("project with one patch");
    // Untitled, or no name at all: the patch's own name serves.
    const auto patchName = textOf(patch.value(QStringLiteral("ColorName")));
    const QString start = patchName ? *patchName : setName.value_or(QString());
    return start + kSeparator + tr("one patch");
}

QString labelForPatches(const std::optional<QString>& setName, qsizetype n)
{
    if (setName && *setName != kUntitledPalette)
        return *setName + kSeparator + tr("project with %1 patches averaged").arg(n);
    return tr("%1 patches averaged").arg(n);
}

CxfImport colorOfPatches(const std::optional<QString>& setName, const QVariant& colors)
{
    if (colors.typeId() == QMetaType::QVariantMap) {
        const QVariantMap patch = colors.toMap();
        auto lab = labOfPatch(patch, 0);
        if (auto* refusal = std::get_if<CxfRefusal>(&lab))
            return *refusal;
        return CxfColor{std::get<ColorTuple>(lab), labelForOnePatch(setName, patch)};
    }
    if (colors.typeId() == QMetaType::QVariantList) {
        const QVariantList patches = colors.toList();
        double sums[3] = {0, 0, 0};
        for (qsizetype i = 0; i < patches.size(); ++i) {
            // The type is tested first because toMap() would turn bare text into an empty map, and
            // the refusal would then speak of missing CIELAB values.
            if (patches[i].typeId() != QMetaType::QVariantMap)
                return alerted(CxfRefusal::Reason::UnusableValues,
                               tr("The color number %1 is not a color patch.").arg(i + 1));
            auto lab = labOfPatch(patches[i].toMap(), i);
            // One unusable patch refuses the whole document; leaving it out would give an average
            // that does not match the patch count in the label.
            if (auto* refusal = std::get_if<CxfRefusal>(&lab))
                return *refusal;
            const ColorTuple& c = std::get<ColorTuple>(lab);
            sums[0] += c.c1;
            sums[1] += c.c2;
            sums[2] += c.c3;
        }
        const double n = static_cast<double>(patches.size());
        // Each component is averaged on its own: patches with L* 50 and 60 give 110 / 2 = 55, and
        // a* of 10 and -10 give 0.
        return CxfColor{{sums[0] / n, sums[1] / n, sums[2] / n, 1.0}, labelForPatches(setName, patches.size())};
    }
    return alerted(CxfRefusal::Reason::UnusableValues, tr("The document's CxF:Color holds no color patch."));
}

// For a decimal number that a float cannot hold: too large, rather than too
// small. Its exponent, or failing that its integer digits, tell which.
bool beyondFloatRange(const char* begin, const char* end)
{
    // A double settles the text it can hold: 1e39 reads as at least 1 and is too large, 1e-50 is
    // below 1 and is too small. Text outside the range of a double too, such as 1e400, goes on to
    // the tests of its characters.
    double magnitude = 0;
    if (std::from_chars(begin, end, magnitude, std::chars_format::general).ec == std::errc())
        return magnitude >= 1.0;
    const char* e = std::find_if(begin, end, [](char c) { return c == 'e' || c == 'E'; });
    if (e != end)
        return e + 1 < end && e[1] != '-';
    // Without an exponent, a nonzero digit before the point means a huge integer part, while only
    // zeros there mean a tiny fraction.
    return std::any_of(begin, std::find(begin, end, '.'), [](char c) { return c >= '1' && c <= '9'; });
}

} // namespace

CxfImport importCXFDocument(const QString& text)
{
    const auto tree = XMLReader::dictionaryForXMLString(text, nullptr);
    if (!tree)
        return logged(CxfRefusal::Reason::InvalidXML, "Invalid XML data", true);
    const QVariant cxf = tree->value(QStringLiteral("CxF:CxF"));
    if (!cxf.isValid())
        return logged(CxfRefusal::Reason::NoCxF, "No 'CxF' key in XML data");
    const QVariant palette = child(cxf, QStringLiteral("CxF:Palette"));
    if (!palette.isValid())
        return logged(CxfRefusal::Reason::NoPalette, "No 'Palette' key in XML data");
    const QVariant colorSet = child(palette, QStringLiteral("CxF:ColorSet"));
    if (!colorSet.isValid())
        return logged(CxfRefusal::Reason::NoColorSet, "No 'ColorSet' key in XML data");

    // This comes before the search for CxF:Color, so a document that fails here gets this alert
    // even when it holds no colour.
    if (!measuredForD50TwoDegree(colorSet))
        return CxfRefusal{CxfRefusal::Reason::NotD50TwoDegree, {}, true, tr(kUnusableTitle),
                          tr("The Lab colors were not specified with D50 illuminant and 2° observer.")};

    const auto setName = textOf(child(colorSet, QStringLiteral("ColorSetName")));
    const QVariant colors = child(colorSet, QStringLiteral("CxF:Color"));
    // With no log line, beep or alert, this refusal is silent; only its reason tells the caller.
    if (!colors.isValid())
        return CxfRefusal{CxfRefusal::Reason::NoColor, {}, false, {}, {}};
    return colorOfPatches(setName, colors);
}

spectral_nm_e* createSpectralFromReflectancePoints(const QVariantList& points)
{
    if (points.isEmpty())
        return nullptr;
    auto* spectrum = static_cast<spectral_nm_e*>(std::calloc(points.size(), sizeof(spectral_nm_e)));
    if (!spectrum)
        return nullptr;
    // Every point keeps its place, so the array has exactly as many entries as the list. A
    // wavelength that is not a whole number becomes 0, and an unreadable value becomes 0.0,
    // instead of the point being dropped.
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QVariantMap point = points[i].toMap();
        spectrum[i].wavelength = point.value(QStringLiteral("Wavelength")).toString().trimmed().toUInt();
        spectrum[i].value = cxfNumber(point.value(kXMLReaderTextNodeKey).toString()).value_or(0.0f);
    }
    return spectrum;
}

std::optional<float> cxfNumber(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const char* p = utf8.constData();
    const char* const end = p + utf8.size();
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // std::from_chars accepts no leading plus sign or white space, so both are consumed here. The
    // sign is kept aside and applied to the result at the end.
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    // Digits, or a point and a digit, must follow: no "inf", "nan", second sign
    // or hexadecimal.
    const bool startsWithDigit = p < end && std::isdigit(static_cast<unsigned char>(*p));
    const bool startsWithPoint = end - p >= 2 && *p == '.' && std::isdigit(static_cast<unsigned char>(p[1]));
    const bool hexadecimal = end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if ((!startsWithDigit && !startsWithPoint) || hexadecimal)
        return std::nullopt;

    float value = 0;
    // The checks above guarantee at least one digit, so range is the only error left. Text after
    // the number is ignored: 12.5abc gives 12.5.
    const std::from_chars_result read = std::from_chars(p, end, value, std::chars_format::general);
    // from_chars leaves value unchanged on a range error, and read.ptr marks where the number
    // ends, so letters behind it are not searched for an exponent.
    if (read.ec == std::errc::result_out_of_range) {
        // Too small for a float reads as zero, as rounding to a float gives;
        // too large is no colour value.
        if (beyondFloatRange(p, read.ptr))
            return std::nullopt;
        value = 0;
    }
    return negative ? -value : value;
}

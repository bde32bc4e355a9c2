#include "documents/CxfImport.h"

#include "documents/CxfDocumentStream.h"
#include "documents/CxfOtherForms.h"
#include "documents/CxfTree.h"
#include "documents/IlluminantObserverText.h"
#include "xml/XMLReader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using namespace cxftree;

QString tr(const char* text) { return QCoreApplication::translate("CxfImport", text); }

const QString kSeparator = QStringLiteral(" \u2013\u2013 ");

CxfRefusal logged(CxfRefusal::Reason reason, const char* line, bool beep = false)
{
    return {reason, QString::fromLatin1(line), beep, {}, {}};
}

const char* const kUnusableTitle = "The specified Lab colors cannot be used for comparison.";

CxfRefusal alerted(CxfRefusal::Reason reason, const QString& message)
{
    return {reason, {}, true, tr(kUnusableTitle), message};
}

} // namespace

CxfRefusal notChosenIlluminantObserver(IlluminantObserver choice, const QString& holds)
{
    CxfRefusal refusal =
        choice == IlluminantObserver{}
            ? alerted(CxfRefusal::Reason::NotD50TwoDegree,
                      tr("The Lab colors were not specified with D50 illuminant and 2° observer."))
            : alerted(CxfRefusal::Reason::NotD50TwoDegree,
                      tr("The Lab colors were not specified with %1 illuminant and %2 observer.")
                          .arg(textOfIlluminant(choice.illuminant), displayNameOfObserver(choice.observer)));
    refusal.holds = holds;
    return refusal;
}

CxfRefusal unusableValues(const QString& message) { return alerted(CxfRefusal::Reason::UnusableValues, message); }

// The limits have no place worth telling; a syntax fault's column counts from 1, as editors count.
CxfRefusal invalidXML(const XMLReaderError& error)
{
    QString reason;
    switch (error.kind) {
    case XMLReaderError::Kind::Syntax:
        reason = tr("line %1, column %2: %3").arg(error.line).arg(error.column + 1).arg(error.message);
        break;
    case XMLReaderError::Kind::Nesting:
        reason = tr("nested deeper than %1 elements").arg(XMLReader::kMaximumNesting);
        break;
    case XMLReaderError::Kind::EntityExpansion:
        reason = tr("entity expansion beyond the limit");
        break;
    }
    return {CxfRefusal::Reason::InvalidXML, QStringLiteral("Invalid XML data: ") + reason, true, {}, {}};
}

namespace {

struct MeasurementCondition {
    std::optional<QString> illuminant;
    std::optional<QString> fieldOfView;
};

MeasurementCondition measurementCondition(const QVariant& colorSet)
{
    const QVariant tristimulus = child(child(colorSet, QStringLiteral("CxF:CollectionColorSpaceSpecification")),
                                       QStringLiteral("CxF:ColorSpaceSpecificationSpectrumTristimulus"));
    return {textOf(child(child(tristimulus, QStringLiteral("CxF:IlluminationOptions")), QStringLiteral("CxF:Illuminant"))),
            textOf(child(tristimulus, QStringLiteral("CxF:FieldOfView")))};
}

// "measured for D65, 10°" from "Illuminant_D65" and "FieldOfView_10_Degree";
// a value of another form is told as written.
QString describedCondition(const MeasurementCondition& condition)
{
    const QString illuminant = condition.illuminant
                                   ? QString(*condition.illuminant).remove(QStringLiteral("Illuminant_"))
                                   : tr("no illuminant");
    QString observer = tr("no observer");
    if (const auto& field = condition.fieldOfView) {
        static const QRegularExpression degrees(QStringLiteral("^FieldOfView_(\\d+)_Degree$"));
        const QRegularExpressionMatch match = degrees.match(*field);
        observer = match.hasMatch() ? match.captured(1) + QStringLiteral("°") : *field;
    }
    return tr("measured for %1, %2").arg(illuminant, observer);
}

// The older form's names of the conditions; none for one of another name.
std::optional<Illuminant> illuminantOfColorSet(const std::optional<QString>& text)
{
    if (!text || !text->startsWith(QLatin1String("Illuminant_")))
        return std::nullopt;
    return illuminantFromText(text->mid(11));
}

std::optional<Observer> observerOfColorSet(const std::optional<QString>& text)
{
    if (text == QStringLiteral("FieldOfView_2_Degree"))
        return Observer::CIE1931_2deg;
    if (text == QStringLiteral("FieldOfView_10_Degree"))
        return Observer::CIE1964_10deg;
    return std::nullopt;
}

// This form's colours are its CIELAB values only: they serve only for the
// conditions they were given for.
bool measuredFor(const MeasurementCondition& condition, IlluminantObserver choice)
{
    return illuminantOfColorSet(condition.illuminant) == choice.illuminant &&
           observerOfColorSet(condition.fieldOfView) == choice.observer;
}

// How a refusal names a patch: by its name, or by its place in the document.
QString patchName(const QVariantMap& patch, qsizetype index)
{
    return objectName(textOf(patch.value(QStringLiteral("ColorName"))).value_or(QString()), index);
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
        if (!number)
            return alerted(CxfRefusal::Reason::UnusableValues,
                           tr("The %1 value “%2” of the color %3 is not a decimal number a 32-bit float holds.")
                               .arg(key, text->trimmed().left(40), patchName(patch, index)));
        if (!isUsableLabValue(*number))
            return alerted(CxfRefusal::Reason::UnusableValues,
                           tr("The %1 value “%2” of the color %3 lies outside −1000 … 1000.")
                               .arg(key, text->trimmed().left(40), patchName(patch, index)));
        components[k] = *number;
    }
    return ColorTuple{components[0], components[1], components[2], 1.0};
}

QString labelForOnePatch(const std::optional<QString>& setName, const QString& patchName)
{
    if (setName && *setName != kUntitledPalette)
        return *setName + kSeparator + tr("project with one patch");
    // Untitled, or no name at all: the patch's own name serves.
    const QString start = !patchName.isNull() ? patchName : setName.value_or(QString());
    return start + kSeparator + tr("one patch");
}

QString labelForPatches(const std::optional<QString>& setName, qsizetype n)
{
    if (setName && *setName != kUntitledPalette)
        return *setName + kSeparator + tr("project with %1 patches averaged").arg(n);
    return tr("%1 patches averaged").arg(n);
}

QString labelForChosenPatch(const CxfDocument& document, qsizetype index)
{
    const CxfPatch& patch = document.patches[index];
    const QString name = patch.name.isEmpty() ? tr("Patch %1").arg(index + 1) : patch.name;
    return document.name.value_or(kUntitledPalette) + kSeparator +
           tr("%1 (patch %2 of %3)").arg(name).arg(index + 1).arg(document.patches.size());
}

// The old form's patches. One without usable CIELAB values is left out, as
// the other forms leave out such objects; a document with none is refused
// with the first patch's reason.
CxfReading patchesOfColorSet(const std::optional<QString>& setName, const QVariant& colors)
{
    CxfDocument document;
    document.name = setName;
    if (colors.typeId() == QMetaType::QVariantMap) {
        const QVariantMap patch = colors.toMap();
        auto lab = labOfPatch(patch, 0);
        if (auto* refusal = std::get_if<CxfRefusal>(&lab))
            return *refusal;
        // A patch without a name keeps a null name: the label then starts with the set's.
        const auto name = textOf(patch.value(QStringLiteral("ColorName")));
        document.patches.append({name.value_or(QString()), std::get<ColorTuple>(lab), CxfPatch::Source::Lab});
        return document;
    }
    if (colors.typeId() == QMetaType::QVariantList) {
        const QVariantList patches = colors.toList();
        std::vector<CxfRefusal> failures;
        for (qsizetype i = 0; i < patches.size(); ++i) {
            if (patches[i].typeId() != QMetaType::QVariantMap) {
                failures.push_back(alerted(CxfRefusal::Reason::UnusableValues,
                                           tr("The color number %1 is not a color patch.").arg(i + 1)));
                continue;
            }
            const QVariantMap patch = patches[i].toMap();
            auto lab = labOfPatch(patch, i);
            if (auto* refusal = std::get_if<CxfRefusal>(&lab)) {
                failures.push_back(std::move(*refusal));
                continue;
            }
            const QString name = textOf(patch.value(QStringLiteral("ColorName"))).value_or(QString());
            document.patches.append({name, std::get<ColorTuple>(lab), CxfPatch::Source::Lab});
        }
        if (document.patches.isEmpty())
            return failures.front();
        for (const CxfRefusal& failure : failures)
            qWarning().noquote() << failure.alertMessage + tr(" It is left out of the average.");
        document.skipped = static_cast<qsizetype>(failures.size());
        return document;
    }
    return alerted(CxfRefusal::Reason::UnusableValues, tr("The document's CxF:Color holds no color patch."));
}

} // namespace

CxfReading readColorSetDocument(const QVariant& cxf, const CxfReadingChoice& choice)
{
    const QVariant palette = child(cxf, QStringLiteral("CxF:Palette"));
    if (!palette.isValid())
        return logged(CxfRefusal::Reason::NoPalette, "No 'Palette' key in XML data");
    const QVariant colorSet = child(palette, QStringLiteral("CxF:ColorSet"));
    if (!colorSet.isValid())
        return logged(CxfRefusal::Reason::NoColorSet, "No 'ColorSet' key in XML data");

    if (auto refusal = unknownCondition({}, choice.condition))
        return *refusal;
    if (const MeasurementCondition condition = measurementCondition(colorSet);
        !measuredFor(condition, choice.illuminantObserver))
        return notChosenIlluminantObserver(choice.illuminantObserver, describedCondition(condition));

    const auto setName = textOf(child(colorSet, QStringLiteral("ColorSetName")));
    const QVariant colors = child(colorSet, QStringLiteral("CxF:Color"));
    if (!colors.isValid())
        return CxfRefusal{CxfRefusal::Reason::NoColor, {}, false, {}, {}};
    return patchesOfColorSet(setName, colors);
}

namespace {

// For a decimal number that a float cannot hold: too large, rather than too
// small. Its exponent, or failing that its integer digits, tell which.
bool beyondFloatRange(const char* begin, const char* end)
{
    double magnitude = 0;
    if (std::from_chars(begin, end, magnitude, std::chars_format::general).ec == std::errc())
        return magnitude >= 1.0;
    const char* e = std::find_if(begin, end, [](char c) { return c == 'e' || c == 'E'; });
    if (e != end)
        return e + 1 < end && e[1] != '-';
    return std::any_of(begin, std::find(begin, end, '.'), [](char c) { return c >= '1' && c <= '9'; });
}

// A whole number the way the Wavelength attribute is read: leading white
// space and a sign, then the digits up to the first other character; 0 when
// there are none ("550.0" and "550nm" are 550). Held to the 32-bit range.
int32_t leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = std::min(kLimit, magnitude * 10 + (text[i].unicode() - u'0'));
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

} // namespace

CxfReading readCXFDocument(const QByteArray& bytes, const CxfReadingChoice& choice)
{
    CxfDocumentStream stream(CxfDocumentStream::kLargestOlderForm, choice);
    return stream.finish(bytes.constData(), std::size_t(bytes.size()));
}

CxfColor colorOfDocument(const CxfDocument& document, std::optional<qsizetype> patch)
{
    const QList<CxfPatch>& patches = document.patches;
    if (patches.isEmpty())
        return {{0, 0, 0, 1.0}, document.name.value_or(QString())};
    if (patch && *patch >= 0 && *patch < patches.size() && patches.size() > 1)
        return {patches[*patch].lab, labelForChosenPatch(document, *patch)};

    QString label;
    ColorTuple lab{0, 0, 0, 1.0};
    if (patches.size() == 1) {
        lab = patches.first().lab;
        label = labelForOnePatch(document.name, patches.first().name);
    } else {
        double sums[3] = {0, 0, 0};
        for (const CxfPatch& p : patches) {
            sums[0] += p.lab.c1;
            sums[1] += p.lab.c2;
            sums[2] += p.lab.c3;
        }
        const double n = static_cast<double>(patches.size());
        lab = {sums[0] / n, sums[1] / n, sums[2] / n, 1.0};
        label = labelForPatches(document.name, patches.size());
    }
    // Which measurement condition, when the document held others beside it.
    if (!document.condition.isEmpty())
        label += kSeparator + tr("%1 only").arg(document.condition);
    return {lab, label};
}

std::optional<MeasuredSpectrum> spectrumOfDocument(const CxfDocument& document, std::optional<qsizetype> patch)
{
    const QList<CxfPatch>& patches = document.patches;
    if (patch && *patch >= 0 && *patch < patches.size())
        return document.spectra.at(patches[*patch].spectrum);
    SpectrumMean mean;
    for (const CxfPatch& each : patches)
        if (const auto spectrum = document.spectra.at(each.spectrum))
            mean.add(*spectrum);
    return mean.mean();
}

CxfImport importCXFDocument(const QByteArray& bytes, const CxfReadingChoice& choice)
{
    CxfReading reading = readCXFDocument(bytes, choice);
    if (auto* refusal = std::get_if<CxfRefusal>(&reading))
        return std::move(*refusal);
    return colorOfDocument(std::get<CxfDocument>(reading));
}

std::optional<qsizetype> findPatch(const CxfDocument& document, const QString& indexOrName)
{
    const QString wanted = indexOrName.trimmed();
    for (qsizetype i = 0; i < document.patches.size(); ++i)
        if (document.patches[i].name == wanted)
            return i;
    bool isNumber = false;
    const qsizetype index = wanted.toLongLong(&isNumber);
    if (isNumber && index >= 1 && index <= document.patches.size())
        return index - 1;
    return std::nullopt;
}

QString sourceName(CxfPatch::Source source)
{
    return source == CxfPatch::Source::Lab ? tr("CIELAB of the document") : tr("computed from the spectrum");
}

spectral_nm_e* createSpectralFromReflectancePoints(const QVariantList& points)
{
    if (points.isEmpty())
        return nullptr;
    auto* spectrum = static_cast<spectral_nm_e*>(std::calloc(points.size(), sizeof(spectral_nm_e)));
    if (!spectrum)
        return nullptr;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QVariantMap point = points[i].toMap();
        spectrum[i].wavelength = static_cast<uint32_t>(leadingInteger(point.value(QStringLiteral("Wavelength")).toString()));
        spectrum[i].value = cxfNumber(point.value(kXMLReaderTextNodeKey).toString()).value_or(0.0f);
    }
    return spectrum;
}

std::optional<float> cxfNumber(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return cxfNumberOfUTF8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<float> cxfNumberOfUTF8(std::string_view text, std::size_t* used)
{
    // The C locale's classes, inline: spectra hold tens of thousands of numbers.
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const char* const begin = text.data();
    const char* p = begin;
    const char* const end = p + text.size();
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    // Digits, or a point and a digit, must follow: no "inf", "nan", second sign
    // or hexadecimal.
    const bool startsWithDigit = p < end && isDigit(*p);
    const bool startsWithPoint = end - p >= 2 && *p == '.' && isDigit(p[1]);
    const bool hexadecimal = end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if ((!startsWithDigit && !startsWithPoint) || hexadecimal)
        return std::nullopt;

    const char* after = nullptr;
    if (const auto value = exactShortDecimal(p, end, &after)) {
        if (used)
            *used = static_cast<std::size_t>(after - begin);
        return negative ? -*value : *value;
    }
    float value = 0;
    const std::from_chars_result read = std::from_chars(p, end, value, std::chars_format::general);
    if (read.ec == std::errc::result_out_of_range) {
        // Too small for a float reads as zero, as rounding to a float gives;
        // too large is no colour value.
        if (beyondFloatRange(p, read.ptr))
            return std::nullopt;
        value = 0;
    }
    if (used)
        *used = static_cast<std::size_t>(read.ptr - begin);
    return negative ? -value : value;
}

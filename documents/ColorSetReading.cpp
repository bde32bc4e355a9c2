#include "documents/ColorSetReading.h"

#include "documents/CxfTree.h"
#include "documents/DocumentNumbers.h"
#include "documents/DocumentText.h"
#include "documents/FormReading.h"
#include "documents/IlluminantObserverText.h"
#include "color/ReflectanceLab.h"
#include "xml/XMLReader.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using namespace cxftree;

CxfRefusal logged(CxfRefusal::Reason reason, const char* line, bool beep = false)
{
    return {reason, QString::fromLatin1(line), beep, {}, {}};
}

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
                                   : DocumentText::tr("no illuminant");
    QString observer = DocumentText::tr("no observer");
    if (const auto& field = condition.fieldOfView) {
        static const QRegularExpression degrees(QStringLiteral("^FieldOfView_(\\d+)_Degree$"));
        const QRegularExpressionMatch match = degrees.match(*field);
        observer = match.hasMatch() ? match.captured(1) + QStringLiteral("°") : *field;
    }
    return DocumentText::tr("measured for %1, %2").arg(illuminant, observer);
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

// The condition as the program can read under it; none when it names one the program does not know.
std::optional<IlluminantObserver> heldIlluminantObserver(const MeasurementCondition& condition)
{
    const std::optional<Illuminant> illuminant = illuminantOfColorSet(condition.illuminant);
    const std::optional<Observer> observer = observerOfColorSet(condition.fieldOfView);
    if (!illuminant || !observer)
        return std::nullopt;
    return IlluminantObserver{*illuminant, *observer};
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
        return unusableValues(
            DocumentText::tr("The color %1 has no CIELAB values (CxF:ColorSpaceCIELab).").arg(patchName(patch, index)));
    double components[3];
    const char* const keys[3] = {"CxF:L", "CxF:A", "CxF:B"};
    for (int k = 0; k < 3; ++k) {
        const QString key = QString::fromLatin1(keys[k]);
        const auto text = textOf(child(lab, key));
        if (!text)
            return unusableValues(DocumentText::tr("The color %1 has no %2 value.").arg(patchName(patch, index), key));
        const auto number = cxfNumber(*text);
        if (!number)
            return unusableValues(
                DocumentText::tr("The %1 value “%2” of the color %3 is not a decimal number a 32-bit float holds.")
                    .arg(key, text->trimmed().left(40), patchName(patch, index)));
        if (!isUsableLabValue(*number))
            return unusableValues(DocumentText::tr("The %1 value “%2” of the color %3 lies outside −1000 … 1000.")
                                      .arg(key, text->trimmed().left(40), patchName(patch, index)));
        components[k] = *number;
    }
    return ColorTuple{components[0], components[1], components[2], 1.0};
}

// This form names no instrument or condition: the software that wrote the document, and when.
MeasurementOrigin originOf(const QVariant& cxf)
{
    const QVariant information = child(cxf, QStringLiteral("CxF:FileInformation"));
    const auto told = [&information](const char* key) {
        return textOf(child(information, QLatin1String(key))).value_or(QString()).trimmed();
    };
    return {{}, {}, told("CxF:CreationDate"), told("CxF:Creator")};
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
                failures.push_back(
                    unusableValues(DocumentText::tr("The color number %1 is not a color patch.").arg(i + 1)));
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
            qWarning().noquote() << failure.alertMessage + DocumentText::tr(" It is left out of the average.");
        document.skipped = static_cast<qsizetype>(failures.size());
        return document;
    }
    return unusableValues(DocumentText::tr("The document's CxF:Color holds no color patch."));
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
        return notChosenIlluminantObserver(choice.illuminantObserver, describedCondition(condition),
                                           heldIlluminantObserver(condition));

    const auto setName = textOf(child(colorSet, QStringLiteral("ColorSetName")));
    const QVariant colors = child(colorSet, QStringLiteral("CxF:Color"));
    if (!colors.isValid())
        return CxfRefusal{CxfRefusal::Reason::NoColor, {}, false, {}, {}};
    CxfReading reading = patchesOfColorSet(setName, colors);
    if (auto* document = std::get_if<CxfDocument>(&reading))
        document->origin = originOf(cxf);
    return reading;
}

namespace {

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

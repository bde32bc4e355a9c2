#include "documents/FormReading.h"

#include "documents/DocumentText.h"
#include "documents/IlluminantObserverText.h"

#include <QStringList>

#include <variant>

namespace {

const char* const kUnusableTitle =
    QT_TRANSLATE_NOOP("CxfImport", "The specified Lab colors cannot be used for comparison.");

CxfRefusal alerted(CxfRefusal::Reason reason, const QString& message)
{
    return {reason, {}, true, DocumentText::tr(kUnusableTitle), message};
}

} // namespace

// --- Patches and why an object gives none ---------------------------------------

QString originParts(std::initializer_list<QString> parts)
{
    QStringList told;
    for (const QString& part : parts)
        if (!part.isEmpty())
            told << part;
    return told.join(QStringLiteral(", "));
}

QString quotedName(const QString& name) { return DocumentText::tr("“%1”").arg(name); }

QString objectName(const QString& name, qsizetype index)
{
    return name.isEmpty() ? DocumentText::tr("number %1").arg(index + 1) : quotedName(name);
}

DocumentPatches::DocumentPatches(CxfDocument::Form form, const QString& name, std::size_t objects,
                                 const CxfReadingChoice& choice, std::shared_ptr<SpectrumValues> values)
    : choice_(choice)
{
    document_.spectra = CxfSpectra(std::move(values));
    document_.form = form;
    document_.name = name.isEmpty() ? kUntitledPalette : name;
    document_.patches.reserve(static_cast<qsizetype>(objects));
}

DocumentPatches::DocumentPatches(CxfDocument::Form form, const QString& name, QList<CxfPatch> patches,
                                 const CxfReadingChoice& choice)
    : written_(0), choice_(choice)
{
    document_.form = form;
    document_.name = name.isEmpty() ? kUntitledPalette : name;
    document_.patches = std::move(patches);
}

void DocumentPatches::add(ObjectReading object)
{
    if (auto* failure = std::get_if<NoColor>(&object)) {
        ++document_.skipped;
        if (!firstFailure_)
            firstFailure_ = std::move(*failure);
        onlyOtherConditions_ = onlyOtherConditions_ && failure->otherConditions;
        return;
    }
    ObjectColor& color = std::get<ObjectColor>(object);
    if (!chosen_)
        chosen_ = color.condition;
    if (color.condition != *chosen_) {
        severalConditions_ = true;
        ++document_.skipped;
        return;
    }
    if (const auto* held = std::get_if<ObjectColor::HeldSpectrum>(&color.spectrum))
        color.patch.spectrum = document_.spectra.keep(held->span, held->startNm, held->increment);
    else if (const auto* own = std::get_if<MeasuredSpectrum>(&color.spectrum))
        color.patch.spectrum = document_.spectra.keep(*own);
    if (written_)
        document_.patches[(*written_)++] = std::move(color.patch);
    else
        document_.patches.append(std::move(color.patch));
}

void DocumentPatches::passOver()
{
    ++document_.skipped;
    severalConditions_ = true;
}

void DocumentPatches::setConditions(QList<CxfCondition> conditions) { document_.conditions = std::move(conditions); }

CxfReading DocumentPatches::finish()
{
    if (auto refusal = unknownCondition(document_.conditions, choice_.condition))
        return *refusal;
    // In place, the list is not squeezed: that would copy it whole.
    if (written_)
        document_.patches.resize(*written_);
    else
        document_.patches.squeeze();
    if (!document_.patches.isEmpty()) {
        document_.spectra.finish();
        if (severalConditions_ || !choice_.condition.isEmpty())
            document_.condition = *chosen_;
        return std::move(document_);
    }
    if (!firstFailure_)
        return unusableValues(DocumentText::tr("The document holds no color objects."));
    if (onlyOtherConditions_)
        return notChosenIlluminantObserver(choice_.illuminantObserver);
    return unusableValues(DocumentText::tr("No object of the document gives a color: %1.").arg(firstFailure_->reason));
}

std::optional<CxfRefusal> unknownCondition(const QList<CxfCondition>& conditions, const QString& chosen)
{
    if (chosen.isEmpty())
        return std::nullopt;
    QStringList names;
    for (const CxfCondition& condition : conditions) {
        if (isChosenCondition(condition, chosen))
            return std::nullopt;
        names << displayNameOfCondition(condition);
    }
    return unusableValues(names.isEmpty()
                              ? DocumentText::tr("The document names no measurement condition; %1 cannot be chosen.")
                                    .arg(quotedName(chosen))
                              : DocumentText::tr("The document holds no measurement condition %1; it holds %2.")
                                    .arg(quotedName(chosen), names.join(QStringLiteral(", "))));
}

// --- The refusals all forms share -------------------------------------------------

CxfRefusal notChosenIlluminantObserver(IlluminantObserver choice, const QString& holds,
                                      std::optional<IlluminantObserver> held)
{
    CxfRefusal refusal =
        choice == IlluminantObserver{}
            ? alerted(CxfRefusal::Reason::NotD50TwoDegree,
                      DocumentText::tr("The Lab colors were not specified with D50 illuminant and 2° observer."))
            : alerted(CxfRefusal::Reason::NotD50TwoDegree,
                      DocumentText::tr("The Lab colors were not specified with %1 illuminant and %2 observer.")
                          .arg(textOfIlluminant(choice.illuminant), displayNameOfObserver(choice.observer)));
    refusal.holds = holds;
    refusal.heldWhite = held;
    return refusal;
}

CxfRefusal unusableValues(const QString& message) { return alerted(CxfRefusal::Reason::UnusableValues, message); }

// The limits have no place worth telling; a syntax fault's column counts from 1, as editors count.
CxfRefusal invalidXML(const XMLReaderError& error)
{
    QString reason;
    switch (error.kind) {
    case XMLReaderError::Kind::Syntax:
        reason = DocumentText::tr("line %1, column %2: %3").arg(error.line).arg(error.column + 1).arg(error.message);
        break;
    case XMLReaderError::Kind::Nesting:
        reason = DocumentText::tr("nested deeper than %1 elements").arg(XMLReader::kMaximumNesting);
        break;
    case XMLReaderError::Kind::EntityExpansion:
        reason = DocumentText::tr("entity expansion beyond the limit");
        break;
    }
    return {CxfRefusal::Reason::InvalidXML, QStringLiteral("Invalid XML data: ") + reason, true, {}, {}};
}


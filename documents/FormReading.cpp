#include "documents/FormReading.h"

#include "documents/DocumentText.h"
#include "documents/IlluminantObserverText.h"

#include <QStringList>

#include <variant>

namespace {

using documents_text::tr;

const char* const kUnusableTitle = "The specified Lab colors cannot be used for comparison.";

CxfRefusal alerted(CxfRefusal::Reason reason, const QString& message)
{
    return {reason, {}, true, tr(kUnusableTitle), message};
}

} // namespace

// --- Patches and why an object gives none ---------------------------------------

QString quotedName(const QString& name) { return tr("“%1”").arg(name); }

QString objectName(const QString& name, qsizetype index)
{
    return name.isEmpty() ? tr("number %1").arg(index + 1) : quotedName(name);
}

DocumentPatches::DocumentPatches(CxfDocument::Form form, const QString& name, std::size_t objects,
                                 const CxfReadingChoice& choice, std::shared_ptr<SpectrumValues> values)
    : _choice(choice)
{
    _document.spectra = CxfSpectra(std::move(values));
    _document.form = form;
    _document.name = name.isEmpty() ? kUntitledPalette : name;
    _document.patches.reserve(static_cast<qsizetype>(objects));
}

DocumentPatches::DocumentPatches(CxfDocument::Form form, const QString& name, QList<CxfPatch> patches,
                                 const CxfReadingChoice& choice)
    : _written(0), _choice(choice)
{
    _document.form = form;
    _document.name = name.isEmpty() ? kUntitledPalette : name;
    _document.patches = std::move(patches);
}

void DocumentPatches::add(ObjectReading object)
{
    if (auto* failure = std::get_if<NoColor>(&object)) {
        ++_document.skipped;
        if (!_firstFailure)
            _firstFailure = std::move(*failure);
        _onlyOtherConditions = _onlyOtherConditions && failure->otherConditions;
        return;
    }
    ObjectColor& color = std::get<ObjectColor>(object);
    if (!_chosen)
        _chosen = color.condition;
    if (color.condition != *_chosen) {
        _severalConditions = true;
        ++_document.skipped;
        return;
    }
    if (const auto* held = std::get_if<ObjectColor::HeldSpectrum>(&color.spectrum))
        color.patch.spectrum = _document.spectra.keep(held->span, held->startNm, held->increment);
    else if (const auto* own = std::get_if<MeasuredSpectrum>(&color.spectrum))
        color.patch.spectrum = _document.spectra.keep(*own);
    if (_written)
        _document.patches[(*_written)++] = std::move(color.patch);
    else
        _document.patches.append(std::move(color.patch));
}

void DocumentPatches::passOver()
{
    ++_document.skipped;
    _severalConditions = true;
}

void DocumentPatches::setConditions(QList<CxfCondition> conditions) { _document.conditions = std::move(conditions); }

CxfReading DocumentPatches::finish()
{
    if (auto refusal = unknownCondition(_document.conditions, _choice.condition))
        return *refusal;
    // In place, the list is not squeezed: that would copy it whole.
    if (_written)
        _document.patches.resize(*_written);
    else
        _document.patches.squeeze();
    if (!_document.patches.isEmpty()) {
        _document.spectra.finish();
        if (_severalConditions || !_choice.condition.isEmpty())
            _document.condition = *_chosen;
        return std::move(_document);
    }
    if (!_firstFailure)
        return unusableValues(tr("The document holds no color objects."));
    if (_onlyOtherConditions)
        return notChosenIlluminantObserver(_choice.illuminantObserver);
    return unusableValues(tr("No object of the document gives a color: %1.").arg(_firstFailure->reason));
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
    return unusableValues(names.isEmpty() ? tr("The document names no measurement condition; %1 cannot be chosen.")
                                                .arg(quotedName(chosen))
                                          : tr("The document holds no measurement condition %1; it holds %2.")
                                                .arg(quotedName(chosen), names.join(QStringLiteral(", "))));
}

// --- The refusals all forms share -------------------------------------------------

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


#include "window/AppDelegate.h"

#include "comparison/ChosenPreferences.h"
#include "comparison/ColorComparison.h"
#include "comparison/ComparisonTexts.h"
#include "documents/CxfImport.h"
#include "documents/DocumentOpener.h"
#include "documents/NumberText.h"
#include "window/ColorScheme.h"
#include "documents/IlluminantObserverText.h"
#include "window/ondemand/OnDemandParts.h"
#include "Common/gui/ApplicationExtras.h"
#include "Common/UserDefaultsObservation.h"
#include "color/Spectra.h"
#include "platform/gui/Feedback.h"
#include "platform/UserDefaults.h"
#include "standards/StandardComparison.h"
#include "standards/TrialMaking.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QColor>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include "platform/FileDigest.h"
#include "platform/Translations.h"
#include <QPalette>
#include <QScopedValueRollback>
#include <QTextStream>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

struct AlertText {
    Q_DECLARE_TR_FUNCTIONS(AppDelegate)
};

QColor textBackgroundColor() { return QGuiApplication::palette().color(QPalette::Base); }

// The text stays readable on every background, light or dark palette: the
// palette's own on its own ground, black or white on a verdict's colour.
void setBackground(QLineEdit* field, const QColor& color)
{
    if (!field)
        return;
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Text,
                     color == textBackgroundColor() ? QGuiApplication::palette().color(QPalette::Text)
                                                    : textColorOn(color));
    field->setPalette(palette);
}

// Colour is not the only sign: the verdict's icon and words in the field, the
// largest part in bold, both told to a screen reader too.
void showVerdict(QLineEdit* field, bool within, const QString& tolerance, bool underEverySecondary = true)
{
    if (!field)
        return;
    auto* mark = field->findChild<QAction*>(QStringLiteral("verdict"));
    if (!mark) {
        mark = new QAction(field);
        mark->setObjectName(QStringLiteral("verdict"));
        field->addAction(mark, QLineEdit::LeadingPosition);
    }
    mark->setIcon(QApplication::style()->standardIcon(within && underEverySecondary ? QStyle::SP_DialogApplyButton
                                                                                   : QStyle::SP_MessageBoxCritical));
    QString words = (within && underEverySecondary ? AlertText::tr("Pass") : AlertText::tr("Fail")) + QStringLiteral(". ")
                    + toleranceSentence(within, tolerance);
    if (!underEverySecondary)
        words += AlertText::tr(", but not under every secondary illuminant");
    mark->setText(words);
    mark->setToolTip(words);
    field->setToolTip(words);
    field->setAccessibleDescription(words);
}

void markLargestPart(QLineEdit* field, bool largest)
{
    if (!field)
        return;
    QFont font = field->font();
    font.setBold(largest);
    field->setFont(font);
    const QString words = largest ? AlertText::tr("The largest part of the difference") : QString();
    field->setToolTip(words);
    field->setAccessibleDescription(words);
}

// In the user's locale, as everything the window shows.
void showValue(QLineEdit* field, float value)
{
    if (field)
        field->setText(localeFixedText(value, 4));
}

// A document that is no XML, broken CGATS or no file at all would otherwise pass with a
// beep the user may not hear: it gets an alert of its own.
bool deservesAlertOfItsOwn(const CxfRefusal& refusal)
{
    return refusal.alertTitle.isEmpty() &&
           (refusal.reason == CxfRefusal::Reason::Unreadable || refusal.reason == CxfRefusal::Reason::InvalidXML ||
            refusal.reason == CxfRefusal::Reason::InvalidCGATS);
}

// What the user hears, sees and the log keeps of a document that gives no
// colour; the alert's subject names the swatch, the document and what it holds.
// The log names a file that cannot be read by its path. A document for
// another illuminant or observer that can be read under them offers them:
// true when the user takes the offer.
bool report(const CxfRefusal& refusal, const QString& swatch, const QString& document, const QString& path)
{
    if (!refusal.logLine.isEmpty())
        qWarning().noquote() << (refusal.reason == CxfRefusal::Reason::Unreadable && !path.isEmpty()
                                     ? path + QStringLiteral(": ") + refusal.logLine
                                     : refusal.logLine);
    if (refusal.beep)
        Feedback::current().beep();
    QString subject = swatch.isEmpty() ? document : swatch + QStringLiteral(": ") + document;
    if (!refusal.holds.isEmpty())
        subject += AlertText::tr(" — the document is %1.").arg(refusal.holds);
    if (!refusal.alertTitle.isEmpty() && refusal.heldWhite)
        return Feedback::current().runAlertOffering(refusal.alertTitle, refusal.alertMessage, subject,
                                                    AlertText::tr("Ok"),
                                                    AlertText::tr("Use %1, %2")
                                                        .arg(textOfIlluminant(refusal.heldWhite->illuminant),
                                                             displayNameOfObserver(refusal.heldWhite->observer)));
    if (!refusal.alertTitle.isEmpty())
        Feedback::current().runAlert(refusal.alertTitle, refusal.alertMessage, subject, AlertText::tr("Ok"));
    else if (deservesAlertOfItsOwn(refusal))
        Feedback::current().runAlert(AlertText::tr("The document “%1” cannot be used.").arg(document), refusal.logLine,
                                     subject, AlertText::tr("Ok"));
    return false;
}

} // namespace

AppDelegate::AppDelegate(UserDefaults* userDefaults, QObject* parent)
    : QObject(parent),
      _userDefaults(userDefaults ? userDefaults : &UserDefaults::standardUserDefaults()),
      _formula(preferredDifferenceFormula(*_userDefaults))
{
}

AppDelegate::~AppDelegate()
{
    for (const auto& [sender, load] : _loads)
        load.cancelled->store(true);
    _readers.waitForDone();
    if (!registeredPreferenceDefaults().isEmpty())
        KPExtras::unregisterObservedUserDefaults(this, registeredPreferenceDefaults());
}

void AppDelegate::applicationWillFinishLaunching()
{
    applyDesktopColorScheme();
    QMenu* menu = KPExtras::helpMenu();
    if (!menu)
        return;
    auto* item = new QAction(QCoreApplication::translate("AppDelegate", "Check for &Updates\u2026"), menu);
    item->setShortcut(QKeySequence());
    QObject::connect(item, &QAction::triggered, item, [] { checkForUpdates(); });
    menu->insertAction(menu->actions().value(0), item);
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (!registeredPreferenceDefaults().isEmpty())
        KPExtras::registerObservedUserDefaults(this, registeredPreferenceDefaults());
}

void AppDelegate::observeValueForKeyPath(const QString& keyPath, QObject*, const QVariantMap&, void*)
{
    if (_standard)
        return; // its choices judge until it ends; the preferences count again then
    if (keyPath == PrefKey_delta_E_formula) {
        _formula = preferredDifferenceFormula(*_userDefaults);
        setDelta_E_label(_delta_E_label);
        calcDeltaE();
        compareEachSamplePatch();
    } else if ((keyPath == PrefKey_illuminant || keyPath == PrefKey_observer || keyPath == PrefKey_illuminants) &&
               !_choosingWhite) {
        // Only another primary changes what the documents read as.
        const IlluminantObserver primary = preferredLights(*_userDefaults).primary;
        const bool readUnderIt = (!_document_1 || _document_1->white == primary) && (!_document_2 || _document_2->white == primary);
        if (readUnderIt && _loads.empty()) {
            judgeShownUnderSecondaries();
            compareEachSamplePatch();
        } else {
            rereadDocuments();
        }
        emit lightsChanged();
    } else if (keyPath == PrefKey_mi_tolerance || keyPath == PrefKey_indices) {
        judgeShownUnderSecondaries();
        compareEachSamplePatch();
    } else if (keyPath == toleranceKeyOfDifferenceFormula(_formula)) {
        judgeShownUnderSecondaries(); // the secondaries are judged by the same tolerance
        compareEachSamplePatch();
    }
}

void AppDelegate::setDelta_E_label(QLabel* label)
{
    _delta_E_label = label;
    if (_delta_E_label)
        _delta_E_label->setTextFormat(Qt::PlainText); // a patch's name is no markup
    updateDeltaELabel();
}

// With the table shown, the field is one figure among the rows: it says which.
void AppDelegate::updateDeltaELabel()
{
    if (!_delta_E_label)
        return;
    QString text = displayNameOfDifferenceFormula(_formula);
    if (_delta_E_tf)
        _delta_E_tf->setAccessibleName(AlertText::tr("Color difference %1").arg(text));
    if (_samplePatches && _document_1 && _document_2) {
        const std::optional<qsizetype> sample = _document_2->patch;
        const std::optional<qsizetype> reference = _document_1->patch;
        if (sample)
            text += AlertText::tr(" · row %1: %2").arg(*sample + 1).arg(_document_2->document.patches[*sample].name);
        else if (!reference)
            text += AlertText::tr(" · averages");
        else
            text += AlertText::tr(" · sample average against reference patch %1: %2")
                        .arg(*reference + 1)
                        .arg(_document_1->document.patches[*reference].name);
    }
    _delta_E_label->setText(text);
}

void AppDelegate::calcDeltaE()
{
    if (!_lab_1_defined || !_lab_2_defined)
        return;
    const ColorComparison result = compareLabColors(lab_1, lab_2, _formula);
    delta_E = static_cast<float>(result.delta_E);
    delta_L = static_cast<float>(result.delta_L);
    delta_C = static_cast<float>(result.delta_C);
    delta_H = static_cast<float>(result.delta_H);
    delta_H_deg = static_cast<float>(result.delta_H_deg);
    judgeShownUnderSecondaries(); // shows the results too
}

SecondaryChoice AppDelegate::secondaryChoice() const
{
    if (_standard)
        return secondaryChoiceOf(_standard->choices);
    const PreferredLights lights = preferredLights(*_userDefaults);
    SecondaryChoice choice;
    choice.primary = lights.primary;
    choice.secondaries = lights.secondaries;
    choice.formula = _formula;
    choice.tolerance = _userDefaults->floatForKey(toleranceKeyOfDifferenceFormula(_formula));
    choice.indexTolerance = preferredIndexTolerance(*_userDefaults);
    return choice;
}

QList<IlluminantObserver> AppDelegate::chosenLights() const
{
    if (_standard)
        return _standard->choices.illuminants;
    const PreferredLights lights = preferredLights(*_userDefaults);
    return QList{lights.primary} + lights.secondaries;
}

void AppDelegate::judgeShownUnderSecondaries()
{
    SecondaryChoice choice = secondaryChoice();
    if (_document_1 && _document_2 && !choice.secondaries.isEmpty()) {
        // The documents are judged under what they were read under.
        choice.primary = _document_2->white;
        _shownSecondaries = judgeColorsUnderSecondaries(_document_1->document, _document_1->patch, _document_2->document,
                                                        _document_2->patch, choice);
    } else {
        _shownSecondaries = {};
    }
    QStringList lines;
    if (_secondariesLabel && !_shownSecondaries.rows.isEmpty()) {
        const QList<SecondaryFigures>& figures = _shownSecondaries.rows.front();
        for (qsizetype j = 0; j < figures.size() && j < choice.secondaries.size(); ++j) {
            const QString light = displayNameOfIlluminantObserver(choice.secondaries[j]);
            if (!figures[j].result) {
                lines << AlertText::tr("%1: %2").arg(light, notAvailableText());
                continue;
            }
            QString line = AlertText::tr("%1: ΔE %2").arg(light, localeFixedText(figures[j].result->delta_E, 4));
            if (figures[j].metamerismIndex)
                line += AlertText::tr(" · MI %1").arg(localeFixedText(*figures[j].metamerismIndex, 4));
            line += QStringLiteral(" · ") + resultName(_shownSecondaries.passes(figures[j]));
            lines << line;
        }
    }
    if (_secondariesLabel) {
        _secondariesLabel->setText(lines.join(QLatin1Char('\n')));
        _secondariesLabel->setVisible(!lines.isEmpty());
    }
    updateUI();
}

void AppDelegate::updateUI()
{
    if (!_lab_1_defined || !_lab_2_defined)
        return;
    const float tolerance = this->tolerance();
    const QColor match = QColor::fromRgbF(0, 0.8f, 0, 1);
    const QColor mismatch = QColor::fromRgbF(0.8f, 0, 0, 1);
    const QColor highlight = QColor::fromRgbF(1.0f, 0.7f, 0.7f, 1);

    showValue(_delta_E_tf, delta_E);
    const bool within = withinTolerance(delta_E, tolerance);
    // A pass counts only under every illuminant.
    const bool underEverySecondary = _shownSecondaries.rowPasses(0);
    if (delta_E == 0 && underEverySecondary)
        setBackground(_delta_E_tf, textBackgroundColor());
    else
        setBackground(_delta_E_tf, within && underEverySecondary ? match : mismatch);
    showVerdict(_delta_E_tf, within, QLocale().toString(tolerance), underEverySecondary);

    showValue(_delta_L_tf, delta_L);
    showValue(_delta_C_tf, delta_C);
    showValue(_delta_H_cmc_tf, delta_H);
    showValue(_delta_H_tf, delta_H_deg);

    // The formula's largest part stands out, in the field that shows it: the
    // hue angle's field is never marked. Ties all stand out; NaN none.
    const float aL = std::fabs(delta_L), aC = std::fabs(delta_C), aH = std::fabs(delta_H);
    const auto larger = [](float a, float b) { return a > b ? a : b; }; // a NaN hue component wins
    const float largest = larger(larger(aL, aC), aH);
    for (const auto& [field, magnitude] : {std::pair{_delta_L_tf, aL}, {_delta_C_tf, aC}, {_delta_H_cmc_tf, aH}}) {
        const bool isLargest = largest > 0 && magnitude == largest;
        setBackground(field, isLargest ? highlight : textBackgroundColor());
        markLargestPart(field, isLargest);
    }
}

// Data dropped or pasted is newer than a document still being read for the swatch.
void AppDelegate::parseXML(const QByteArray& data, LabColorReceiver* sender)
{
    cancelLoading(sender);
    showData(sender, data, std::nullopt);
}

void AppDelegate::showData(LabColorReceiver* sender, const QByteArray& data, std::optional<qsizetype> patch,
                           const QString& condition)
{
    const CxfReadingChoice choice = readingChoice(condition, sender);
    CxfReading reading = readCXFDocument(data, choice);
    if (auto* refusal = std::get_if<CxfRefusal>(&reading)) {
        withoutOfferUnderStandard(*refusal, sender);
        if (report(*refusal, swatchName(sender), AlertText::tr("CxF data"), {})) {
            readUnder(*refusal->heldWhite);
            parseXML(data, sender);
        }
        return;
    }
    auto document = std::get<CxfDocument>(std::move(reading));
    if (patch && *patch >= document.patches.size())
        patch.reset();
    endStandardFor(sender);
    show(sender, {std::move(document), patch, {}, data, choice.illuminantObserver, condition});
    compareEachSamplePatch();
}

CxfReadingChoice AppDelegate::readingChoice(const QString& condition, const LabColorReceiver* swatch) const
{
    // A reference document of its own is read as the preferences say: once
    // shown, it ends the standard's session.
    if (_standard && swatch != _dragView1)
        return {_standard->choices.primary(), condition.isEmpty() ? _standard->choices.condition : condition};
    return {preferredLights(*_userDefaults).primary, condition};
}

// Both preferences change before the documents are read again, so that none
// is read under half of the change.
void AppDelegate::readUnder(IlluminantObserver white)
{
    std::optional<QString> failure;
    {
        const QScopedValueRollback quiet(_choosingWhite, true);
        failure = _userDefaults->setObject(textOfIlluminant(white.illuminant), PrefKey_illuminant);
        if (!failure)
            failure = _userDefaults->setObject(textOfObserver(white.observer), PrefKey_observer);
        // The list's primary stands for the two: it becomes the white too.
        if (QList<IlluminantObserver> secondaries = preferredLights(*_userDefaults).secondaries; !failure && !secondaries.isEmpty()) {
            secondaries.removeAll(white);
            failure = _userDefaults->setObject(
                secondaries.isEmpty() ? QString() : textOfIlluminantObservers(QList{white} + secondaries), PrefKey_illuminants);
        }
    }
    if (failure)
        Feedback::current().runAlert(AlertText::tr("The choice could not be saved"), *failure, {}, AlertText::tr("Ok"));
    rereadDocuments();
}

void AppDelegate::rereadDocuments()
{
    for (LabColorReceiver* swatch : {_dragView1, _dragView2}) {
        if (const auto pending = _loads.find(swatch); pending != _loads.end()) {
            const Load load = pending->second;
            cancelLoading(swatch);
            startLoad(swatch, load.path, load.patch, load.condition);
        } else if (const Shown* shown = shownOn(swatch); shown && !shown->path.isEmpty()) {
            startLoad(swatch, shown->path, shown->patch, shown->condition);
        } else if (shown && !shown->data.isEmpty()) { // a standard's patches are never read
            const Shown copy = *shown; // showing it replaces it
            showData(swatch, copy.data, copy.patch, copy.condition);
        }
    }
}

std::optional<QString> AppDelegate::refusalOfDocumentAtPath(const QString& path) const
{
    if (const std::optional<CxfRefusal> refusal = refusalBySniffing(path))
        return refusal->logLine;
    return std::nullopt;
}

// What is not XML is refused at once from its first bytes, however large the
// file; the rest is read on a worker thread, so that a large document leaves
// the window answering.
void AppDelegate::parseDocumentAtPath(const QString& path, LabColorReceiver* sender)
{
    cancelLoading(sender);
    if (std::optional<CxfRefusal> early = refusalBySniffing(path)) {
        report(*early, swatchName(sender), QFileInfo(path).fileName(), path);
        return;
    }
    startLoad(sender, path, std::nullopt);
}

void AppDelegate::startLoad(LabColorReceiver* sender, const QString& path, std::optional<qsizetype> patch,
                            const QString& condition)
{
    const CxfReadingChoice choice = readingChoice(condition, sender);
    const Load load{++_lastLoad,           std::make_shared<std::atomic<bool>>(false), path, patch,
                    choice.illuminantObserver, condition};
    _loads[sender] = load;
    if (sender)
        sender->setLoading(true);
    _readers.start([this, sender, load, choice] {
        CxfReading reading =
            readCXFDocumentAtPath(load.path, [cancelled = load.cancelled] { return cancelled->load(); }, choice);
        QMetaObject::invokeMethod(
            this, [this, sender, load, reading = std::move(reading)]() mutable {
                finishLoad(sender, load, std::move(reading));
            },
            Qt::QueuedConnection);
    });
}

void AppDelegate::cancelLoading(LabColorReceiver* sender)
{
    const auto pending = _loads.find(sender);
    if (pending == _loads.end())
        return;
    pending->second.cancelled->store(true);
    _loads.erase(pending);
    if (sender)
        sender->setLoading(false);
}

void AppDelegate::finishLoad(LabColorReceiver* sender, const Load& load, CxfReading reading)
{
    const QString& path = load.path;
    const auto pending = _loads.find(sender);
    if (pending == _loads.end() || pending->second.id != load.id)
        return; // cancelled, or overtaken by a newer document
    _loads.erase(pending);
    if (sender)
        sender->setLoading(false);
    if (auto* refusal = std::get_if<CxfRefusal>(&reading)) {
        withoutOfferUnderStandard(*refusal, sender);
        if (report(*refusal, swatchName(sender), QFileInfo(path).fileName(), path)) {
            readUnder(*refusal->heldWhite);
            parseDocumentAtPath(path, sender);
        }
        return;
    }
    rememberDocument(QFileInfo(path).absoluteFilePath(), sender);
    auto document = std::get<CxfDocument>(std::move(reading));
    std::optional<qsizetype> patch = load.patch;
    if (patch && *patch >= document.patches.size())
        patch.reset();
    endStandardFor(sender);
    show(sender, {std::move(document), patch, path, {}, load.white, load.condition});
    compareEachSamplePatch();
}

QString AppDelegate::recentDocumentsKey(const LabColorReceiver* swatch) const
{
    if (swatch && swatch == _dragView1)
        return QStringLiteral("RecentReferenceDocuments");
    if (swatch && swatch == _dragView2)
        return QStringLiteral("RecentSampleDocuments");
    return {};
}

QStringList AppDelegate::recentDocuments(const LabColorReceiver* swatch) const
{
    const QString key = recentDocumentsKey(swatch);
    if (key.isEmpty())
        return {};
    QStringList paths;
    for (const QJsonValue& path : QJsonDocument::fromJson(_userDefaults->objectForKey(key).toString().toUtf8()).array())
        if (path.isString())
            paths << path.toString();
    return paths;
}

// A failure to keep the list costs only the menu entry: it is logged, not told.
void AppDelegate::rememberDocument(const QString& path, const LabColorReceiver* swatch)
{
    const QString key = recentDocumentsKey(swatch);
    if (key.isEmpty())
        return;
    QStringList paths = recentDocuments(swatch);
    paths.removeAll(path);
    paths.prepend(path);
    // One text, as the preferences keep every value: a JSON array of the paths.
    const QJsonArray kept = QJsonArray::fromStringList(paths.mid(0, kRecentDocuments));
    if (const std::optional<QString> failure =
            _userDefaults->setObject(QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)), key))
        qWarning().noquote() << *failure;
}

QString AppDelegate::swatchName(const LabColorReceiver* sender) const
{
    if (sender && sender == _dragView1)
        return AlertText::tr("Reference");
    if (sender && sender == _dragView2)
        return AlertText::tr("Sample");
    return {};
}

PatchChoice AppDelegate::patchChoice(const LabColorReceiver* sender) const
{
    const Shown* shown = shownOn(sender);
    if (!shown)
        return {};
    PatchChoice choice{{}, shown->patch};
    for (const CxfPatch& patch : shown->document.patches) {
        choice.names << patch.name;
        choice.labs << patch.lab;
    }
    const QList<CxfCondition>& conditions = shown->document.conditions;
    if (conditions.size() > 1) {
        for (qsizetype i = 0; i < conditions.size(); ++i) {
            choice.conditions << displayNameOfCondition(conditions[i]);
            if (conditions[i].id == shown->document.condition)
                choice.condition = i;
        }
    }
    return choice;
}

// The user's choice of one reference patch compares every row with it, as
// `--reference-patch` does; the average keeps the pairing.
void AppDelegate::choosePatch(LabColorReceiver* sender, std::optional<qsizetype> patch)
{
    const Shown* shown = shownOn(sender);
    if (!shown)
        return;
    // Kept as the average, so that the menu checks what the swatch shows.
    if (patch && (*patch < 0 || *patch >= shown->document.patches.size()))
        patch.reset();
    showPatch(sender, patch);
    if (sender == _dragView1 && patch)
        _pairing = Pairing::Reference;
    if (sender == _dragView1 && _samplePatches &&
        (_samplePatches->batch.pairing == Pairing::Reference || _pairing == Pairing::Reference))
        compareEachSamplePatch();
}

void AppDelegate::showPatch(LabColorReceiver* sender, std::optional<qsizetype> patch)
{
    const Shown* shown = shownOn(sender);
    show(sender, {shown->document, patch, shown->path, shown->data, shown->white, shown->condition});
}

void AppDelegate::showPairOfSamplePatch(qsizetype samplePatch)
{
    if (!_samplePatches || samplePatch < 0 || samplePatch >= _samplePatches->batch.rows.size())
        return;
    if (const std::optional<qsizetype> reference = _samplePatches->batch.rows[samplePatch].referencePatch)
        showPatch(_dragView1, reference);
    showPatch(_dragView2, samplePatch);
}

void AppDelegate::setPairing(Pairing pairing)
{
    _pairing = pairing;
    compareEachSamplePatch();
}

void AppDelegate::compareEachSamplePatch()
{
    if (!_document_1 || !_document_2 || _document_2->document.patches.size() < 2) {
        if (_samplePatches) {
            _samplePatches.reset();
            updateDeltaELabel();
            emit samplePatchComparisonChanged();
        }
        return;
    }
    // Paired by name or order, the reference patch shown is only one row's partner.
    const std::optional<qsizetype> referencePatch =
        _pairing == Pairing::Reference ? _document_1->patch : std::nullopt;
    const float tolerance = this->tolerance();
    SamplePatchComparison compared{
        compareEachPatch(_document_1->document, referencePatch, _document_2->document, tolerance, _formula, _pairing),
        _formula, _document_2->white};
    compared.secondary = secondaryChoice();
    compared.secondary.primary = _document_2->white;
    if (!compared.secondary.secondaries.isEmpty())
        compared.judged = judgeUnderSecondaries(compared.batch, _document_1->document, _document_2->document, compared.secondary);
    compared.indices = preferredWhiteIndices(*_userDefaults);
    if (!compared.indices.isEmpty()) {
        compared.referenceIndices = whiteIndicesOfPatches(_document_1->document, compared.indices, _document_1->white);
        compared.sampleIndices = whiteIndicesOfPatches(_document_2->document, compared.indices, _document_2->white);
    }
    _samplePatches = std::move(compared);
    updateDeltaELabel();
    emit samplePatchComparisonChanged();
}

void AppDelegate::chooseCondition(LabColorReceiver* sender, qsizetype condition)
{
    const Shown* shown = shownOn(sender);
    if (!shown || condition < 0 || condition >= shown->document.conditions.size())
        return;
    const Shown copy = *shown;
    cancelLoading(sender);
    const QString id = copy.document.conditions[condition].id;
    if (!copy.path.isEmpty())
        startLoad(sender, copy.path, copy.patch, id);
    else
        showData(sender, copy.data, copy.patch, id);
}

const AppDelegate::Shown* AppDelegate::shownOn(const LabColorReceiver* sender) const
{
    if (sender && sender == _dragView1 && _document_1)
        return &*_document_1;
    if (sender && sender == _dragView2 && _document_2)
        return &*_document_2;
    return nullptr;
}

void AppDelegate::show(LabColorReceiver* sender, Shown shown)
{
    const CxfColor color = colorOfDocument(shown.document, shown.patch);
    if (sender) {
        sender->setLabColor(color.lab, shown.white);
        sender->setSwatchLabel(color.label);
    }
    if (sender && sender == _dragView1) {
        lab_1 = color.lab;
        _lab_1_defined = true;
        _document_1 = std::move(shown);
    } else if (sender && sender == _dragView2) {
        lab_2 = color.lab;
        _lab_2_defined = true;
        _document_2 = std::move(shown);
        emit samplePatchShown(_document_2->patch);
    }
    calcDeltaE();
    updateDeltaELabel();
    if (sender && (sender == _dragView1 || sender == _dragView2)) {
        (sender == _dragView1 ? _measured_1 : _measured_2) = {};
        Q_EMIT shownChanged();
    }
}

const std::optional<MeasuredSpectrum>& AppDelegate::measuredSpectrum(const LabColorReceiver* swatch) const
{
    static const std::optional<MeasuredSpectrum> kNone;
    const Shown* shown = shownOn(swatch);
    if (!shown)
        return kNone;
    Measured& measured = swatch == _dragView1 ? _measured_1 : _measured_2;
    if (!measured.known)
        measured = {true, spectrumOfDocument(shown->document, shown->patch)};
    return measured.spectrum;
}

const MeasuredSpectrum* AppDelegate::measuredForPlot(const QString& plotIdentifier) const
{
    const LabColorReceiver* swatch =
        plotIdentifier == kReferencePlot ? _dragView1 : plotIdentifier == kSamplePlot ? _dragView2 : nullptr;
    if (!swatch)
        return nullptr;
    const auto& spectrum = measuredSpectrum(swatch);
    return spectrum ? &*spectrum : nullptr;
}

std::optional<ComparisonReport> AppDelegate::comparisonReport(const QDateTime& made, const QLocale& language) const
{
    if (!_document_1 || !_document_2)
        return std::nullopt;
    // Its texts (captions, pairing, warnings) in the report's language, the window's unchanged.
    const ThreadLanguage speaking(language);
    SecondaryChoice secondary = secondaryChoice();
    secondary.primary = _document_1->white; // what the documents were read under
    ComparisonReport report = makeComparisonReport(
        {_document_1->path, _document_1->document, _document_1->patch},
        {_document_2->path, _document_2->document, _document_2->patch}, _formula, _document_1->white,
        tolerance(), made, _pairing, secondary, preferredWhiteIndices(*_userDefaults));
    // Figures in the language's locale; English with full stops.
    if (hasTranslation(language.language()))
        report.locale = language;
    return report;
}

bool AppDelegate::comparesTwoDocuments() const { return _document_1 && _document_2; }

QString AppDelegate::documentPath(const LabColorReceiver* swatch) const
{
    const Shown* shown = shownOn(swatch);
    return shown ? shown->path : QString();
}

// As the command line writes them, so that a table from either reads the same.
QString AppDelegate::tableText(TableFormat format, const QList<qsizetype>& rows, const QDateTime& made) const
{
    if (!_samplePatches || !_document_1 || !_document_2)
        return {};
    const Shown& reference = *_document_1;
    const Shown& sample = *_document_2;
    const ComparisonChoices choices{_samplePatches->formula, {_samplePatches->white, {}}};
    // Results and descriptor in the command line's English, whatever the window speaks.
    const ThreadLanguage machine(QLocale::c());
    QString text;
    QTextStream out(&text);
    if (format == TableFormat::Cgats) {
        const auto nameOf = [](const Shown& shown, const QString& role) {
            return shown.path.isEmpty() ? role : QFileInfo(shown.path).fileName();
        };
        const QString descriptor =
            AlertText::tr("%1 compared with %2")
                .arg(nameOf(sample, AlertText::tr("Sample")), nameOf(reference, AlertText::tr("Reference")));
        out << cgatsOfBatch(_samplePatches->batch, sample.document, choices.formula,
                            {descriptor, choices.reading.illuminantObserver, made.toUTC()}, rows,
                            {_samplePatches->secondary.secondaries, _samplePatches->judged});
    } else {
        writeBatchCsvOfRows(out,
                            {reference.path, sample.path, reference.document.condition, sample.document.condition,
                             choices, _samplePatches->batch,
                             {_samplePatches->secondary.secondaries, _samplePatches->judged}},
                            rows);
    }
    out.flush();
    return text;
}

namespace {

// Where each remembered detail is kept.
const std::array<std::pair<QString ReportDetails::*, const QString*>, 4> kRememberedReportDetails = {{
    {&ReportDetails::title, &PrefKey_report_title},
    {&ReportDetails::job, &PrefKey_report_job},
    {&ReportDetails::customer, &PrefKey_report_customer},
    {&ReportDetails::operatorName, &PrefKey_report_operator},
}};

} // namespace

ReportDetails AppDelegate::rememberedReportDetails() const
{
    ReportDetails details;
    for (const auto& [field, key] : kRememberedReportDetails)
        details.*field = _userDefaults->objectForKey(*key).toString();
    return details;
}

void AppDelegate::rememberReportDetails(const ReportDetails& details)
{
    for (const auto& [field, key] : kRememberedReportDetails)
        if (const std::optional<QString> failure = _userDefaults->setObject(details.*field, *key))
            qWarning().noquote() << *failure;
}

void AppDelegate::demoSpectrums()
{
    constexpr uint32_t step = 5;
    _lambda_min = 300;
    _lambda_max = 830;
    _num_bands = (_lambda_max - _lambda_min) / step + 1;
    // reset() frees the arrays of an earlier call.
    spectrum_1.reset(create_spectrum_for_black_body_temp(_lambda_min, _lambda_max, step, 6500.0));
    spectrum_2.reset(create_spectrum_for_CIE_D_illuminant_temp(_lambda_min, _lambda_max, step, 5000.0));
    spectrum_3.reset(create_spectrum_for_CIE_D_illuminant_temp(_lambda_min, _lambda_max, step, 6500.0));
    spectrum_4.reset(create_spectrum_for_CIE_D_illuminant_temp(_lambda_min, _lambda_max, step, 7500.0));
    // The table is 100 at 560 nm, the computed spectra 1: scale it to theirs.
    spectrum_5.reset(static_cast<spectral_nm_e*>(std::calloc(_num_bands, sizeof(spectral_nm_e))));
    if (!spectrum_5)
        return;
    const uint32_t tabulated = std::min<uint32_t>(_num_bands, gNumStandardIlluminantSpectrum_D65);
    for (uint32_t i = 0; i < tabulated; ++i)
        spectrum_5[i] = {gStandardIlluminantSpectrum_D65[i].wavelength, gStandardIlluminantSpectrum_D65[i].value / 100.0};
}

uint32_t AppDelegate::recordCountForPlot(const QString& plotIdentifier) const
{
    if (plotIdentifier == kReferencePlot || plotIdentifier == kSamplePlot) {
        const MeasuredSpectrum* measured = measuredForPlot(plotIdentifier);
        return measured ? uint32_t(measured->values.size()) : 0;
    }
    return _num_bands;
}

const spectral_nm_e* AppDelegate::spectrumForPlot(const QString& plotIdentifier) const
{
    if (plotIdentifier == QLatin1String("BB"))
        return spectrum_1.get();
    if (plotIdentifier == QLatin1String("D50"))
        return spectrum_2.get();
    if (plotIdentifier == QLatin1String("D65"))
        return spectrum_3.get();
    if (plotIdentifier == QLatin1String("D75"))
        return spectrum_4.get();
    if (plotIdentifier == QLatin1String("CIE D65"))
        return spectrum_5.get();
    return nullptr;
}

QVariant AppDelegate::valueForPlot(const QString& plotIdentifier, uint32_t field, uint32_t index) const
{
    if (const MeasuredSpectrum* measured = measuredForPlot(plotIdentifier)) {
        if (index >= measured->values.size() || field > 1)
            return {};
        return field == 0 ? QVariant(static_cast<int32_t>(measured->startNm + index * measured->increment))
                          : QVariant(measured->values[index]);
    }
    // Beyond the records there is nothing to read.
    if (index >= _num_bands)
        return {};
    if (field == 0) // the wavelengths come from the first spectrum, whatever the plot
        return spectrum_1 ? QVariant(static_cast<int32_t>(spectrum_1[index].wavelength)) : QVariant();
    if (field == 1) {
        const spectral_nm_e* spectrum = spectrumForPlot(plotIdentifier);
        return QVariant(spectrum ? static_cast<float>(spectrum[index].value) : 0.0f);
    }
    return {};
}

void AppDelegate::useStandard(const Standard& standard)
{
    cancelLoading(_dragView1);
    _standard = standard;
    _formula = standard.choices.formula;
    _pairing = standard.choices.pairing;
    CxfDocument document = documentOfStandard(standard);
    document.name = AlertText::tr("Standard “%1”").arg(standard.name);
    show(_dragView1, {std::move(document), std::nullopt, {}, {}, standard.choices.primary(), {}});
    setDelta_E_label(_delta_E_label);
    rereadDocuments(); // the sample, under the standard's illuminant and condition
    compareEachSamplePatch();
    emit standardInUseChanged();
}

void AppDelegate::endStandard()
{
    if (!_standard)
        return;
    _standard.reset();
    _formula = preferredDifferenceFormula(*_userDefaults);
    _pairing.reset();
    setDelta_E_label(_delta_E_label);
    rereadDocuments();
    emit standardInUseChanged();
}

void AppDelegate::endStandardFor(const LabColorReceiver* swatch)
{
    if (swatch && swatch == _dragView1)
        endStandard();
}

void AppDelegate::withoutOfferUnderStandard(CxfRefusal& refusal, const LabColorReceiver* swatch) const
{
    if (_standard && swatch != _dragView1)
        refusal.heldWhite.reset();
}

float AppDelegate::tolerance() const
{
    return _standard ? _standard->choices.tolerance
                     : _userDefaults->floatForKey(toleranceKeyOfDifferenceFormula(_formula));
}

namespace {

// Hex SHA-256 of the file, or of the data pasted; empty for a file that cannot be read.
QString sha256Of(const QString& path, const QByteArray& data)
{
    if (path.isEmpty())
        return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
    const auto digest = sha256OfFile(path);
    return digest.index() == 0 ? std::get<0>(digest) : QString();
}

} // namespace

std::optional<Standard> AppDelegate::referenceAsStandard(const QString& name, float tolerance) const
{
    if (!_document_1)
        return std::nullopt;
    const Shown& reference = *_document_1;
    Standard standard;
    standard.name = name;
    if (_standard) { // saved again: it still came from its document
        standard.documentName = _standard->documentName;
        standard.documentSha256 = _standard->documentSha256;
        standard.label = _standard->label;
        standard.form = _standard->form;
        standard.choices = _standard->choices;
    } else {
        standard.documentName = reference.path.isEmpty() ? QString() : QFileInfo(reference.path).absoluteFilePath();
        standard.documentSha256 = sha256Of(reference.path, reference.data);
        standard.label = reference.document.name;
        standard.form = reference.document.form;
        standard.choices.formula = _formula;
        standard.choices.illuminants = {reference.white};
        standard.choices.condition = reference.document.condition;
    }
    standard.choices.tolerance = tolerance;
    standard.choices.pairing = _pairing;
    standard.origin = reference.document.origin;
    standard.patches = storedPatchesOf(reference.document, reference.patch);
    return standard;
}

std::optional<Trial> AppDelegate::trialOfShownComparison(const QDateTime& measured) const
{
    if (!_standard || !_document_1 || !_document_2)
        return std::nullopt;
    const CxfDocument& reference = _document_1->document;
    const CxfDocument& sample = _document_2->document;
    ComparedBatch compared{_document_1->path, _document_2->path.isEmpty() ? QString() : QFileInfo(_document_2->path).absoluteFilePath(),
                           reference.condition, sample.condition, {_formula, {_document_2->white, {}}}, {}, {}};
    if (_samplePatches) {
        compared.comparison = _samplePatches->batch;
        compared.secondaries = {_samplePatches->secondary.secondaries, _samplePatches->judged};
    } else {
        // A sample of one patch has no table: its one row is compared here.
        const std::optional<qsizetype> referencePatch = _pairing == Pairing::Reference ? _document_1->patch : std::nullopt;
        compared.comparison = compareEachPatch(reference, referencePatch, sample, tolerance(), _formula, _pairing);
        const SecondaryChoice secondary = secondaryChoice();
        compared.secondaries = {secondary.secondaries,
                                judgeUnderSecondaries(compared.comparison, reference, sample, secondary)};
    }
    const TrialRow summary = summaryOfTrial(compared.comparison, compared.secondaries.judged);
    Trial trial = trialOf(*_standard, compared, summary.passes, sample, measured);
    trial.sampleSha256 = sha256Of(_document_2->path, _document_2->data);
    trial.host = QSysInfo::machineHostName();
    return trial;
}

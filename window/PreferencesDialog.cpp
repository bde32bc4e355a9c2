/*
 * Fills a form of menus, number fields and check boxes from the stored preferences and writes each
 * change back as soon as it is made. Every save goes through the defaults object, and a write that
 * fails is reported and followed by a fresh reading of the store. Saving the formula or the lights
 * also reads everything back, because those choices decide what other controls show. Refilling
 * blocks the controls' signals, so that showing a value does not save it again. Launch at login
 * takes a separate path, through a binding to its own controller.
 */
#include "window/PreferencesDialog.h"

#include "comparison/ChosenPreferences.h"
#include "comparison/PreferenceDefaults.h"
#include "comparison/WhiteIndices.h"
#include "Common/Bindings.h"
#include "documents/IlluminantObserverText.h"
#include "Common/LaunchAtLoginController.h"
#include "platform/gui/Feedback.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One menu entry a kind of formula, with the formula it starts from.
const std::array<DifferenceFormula, 5> kFormulaKinds = {
    CMCFormula{}, CIEDE2000Formula{}, CIE1994Formula{false}, CIE1994Formula{true}, CIE1976Formula{},
};

// The result is a place in kFormulaKinds and in the formula menu alike, so the three orders have
// to change together. CIE1994Formula{true} gives 3, which is the entry "CIE94 textiles".
int kindIndex(const DifferenceFormula& formula)
{
    return std::visit(FormulaVisitor{
                          [](const CMCFormula&) { return 0; },
                          [](const CIEDE2000Formula&) { return 1; },
                          [](const CIE1994Formula& f) { return f.textiles ? 3 : 2; },
                          [](const CIE1976Formula&) { return 4; },
                      },
                      formula);
}

// The weights a formula has, in its own order.
std::vector<double> weightsOf(const DifferenceFormula& formula)
{
    // The order here is the one in which shownFormula reads the fields back. A kind not named
    // falls to the last case and shows no weight fields, and no kind may give more than three
    // weights, as there are only three fields.
    return std::visit(FormulaVisitor{
                          [](const CMCFormula& f) { return std::vector<double>{f.l, f.c}; },
                          [](const CIEDE2000Formula& f) { return std::vector<double>{f.kL, f.kC, f.kH}; },
                          [](const auto&) { return std::vector<double>{}; },
                      },
                      formula);
}

// Must give as many names as weightsOf gives weights, in the same order: showStoredChoices takes
// the name at each weight's index without checking. The trailing space parts the prefix from the
// number in the field.
QStringList weightNames(const DifferenceFormula& formula)
{
    if (std::holds_alternative<CMCFormula>(formula))
        return {QStringLiteral("l "), QStringLiteral("c ")};
    if (std::holds_alternative<CIEDE2000Formula>(formula))
        return {QStringLiteral("kL "), QStringLiteral("kC "), QStringLiteral("kH ")};
    return {};
}

} // namespace

PreferencesDialog::PreferencesDialog(UserDefaults& defaults, QWidget* parent)
    : QDialog(parent),
      defaults_(defaults),
      form_(new QFormLayout),
      formula_(new QComboBox(this)),
      weights_{new QDoubleSpinBox(this), new QDoubleSpinBox(this), new QDoubleSpinBox(this)},
      weightsRow_(new QWidget(this)),
      tolerance_(new QDoubleSpinBox(this)),
      illuminant_(new QComboBox(this)),
      observer_(new QComboBox(this)),
      secondaries_{SecondaryMenus{new QComboBox(this), new QComboBox(this)},
                   SecondaryMenus{new QComboBox(this), new QComboBox(this)}},
      judgeIndex_(new QCheckBox(tr("Judged, up to"), this)),
      indexTolerance_(new QDoubleSpinBox(this)),
      loginItems_(new LaunchAtLoginController(this)),
      launchAtLogin_(new QCheckBox(tr("Launch at Login"), this))
{
    setWindowTitle(tr("Preferences"));
    // In the order of kFormulaKinds, since the chosen index is used directly to look up the
    // formula.
    formula_->addItems({tr("CMC (l:c)"), tr("CIEDE2000 (kL:kC:kH)"), tr("CIE94 graphic arts"), tr("CIE94 textiles"),
                        tr("CIE76")});
    auto* weightsLayout = new QHBoxLayout(weightsRow_);
    weightsLayout->setContentsMargins(0, 0, 0, 0);
    // A weight is a positive number: the field goes no lower than 0.01.
    for (QDoubleSpinBox* weight : weights_) {
        weight->setRange(0.01, 100.0);
        weight->setDecimals(2);
        weight->setSingleStep(0.1);
        // Each save refills the fields from the store, so saving at every key would replace the
        // text while it is still being typed.
        weight->setKeyboardTracking(false);
        weightsLayout->addWidget(weight);
    }
    tolerance_->setRange(0.0, 100.0);
    tolerance_->setDecimals(2);
    tolerance_->setSingleStep(0.1);
    tolerance_->setKeyboardTracking(false); // saved when typing ends, not at each key
    // "None" carries a null text as its data, the same one showStoredChoices looks up for a
    // secondary that is not set.
    for (const SecondaryMenus& secondary : secondaries_)
        secondary.illuminant->addItem(tr("None"), QString());
    // The cast relies on the illuminants being numbered from 0 without gaps up to
    // kIlluminantCount. The name serves both as the label and as the data that is saved and
    // searched for.
    for (std::size_t i = 0; i < kIlluminantCount; ++i) {
        const QString name = textOfIlluminant(Illuminant(i));
        illuminant_->addItem(name, name);
        for (const SecondaryMenus& secondary : secondaries_)
            secondary.illuminant->addItem(name, name);
    }
    // The label is for reading only; saving and finding an entry go by the text in its data, so
    // the wording of the label can change without touching stored values.
    for (const Observer observer : {Observer::CIE1931_2deg, Observer::CIE1964_10deg})
        for (QComboBox* menu : {observer_, secondaries_[0].observer, secondaries_[1].observer})
            menu->addItem(displayNameOfObserver(observer), textOfObserver(observer));
    // Puts two controls side by side in one form row; the first takes the spare width.
    const auto rowOf = [this](QWidget* first, QWidget* second) {
        auto* row = new QWidget(this);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(first, 1);
        rowLayout->addWidget(second);
        return row;
    };
    indexTolerance_->setRange(0.0, 100.0);
    indexTolerance_->setDecimals(2);
    indexTolerance_->setSingleStep(0.1);
    indexTolerance_->setKeyboardTracking(false);
    auto* indices = new QWidget(this);
    auto* indicesLayout = new QHBoxLayout(indices);
    indicesLayout->setContentsMargins(0, 0, 0, 0);
    // The boxes are kept in the order of allWhiteIndices(), because saving and showing match a box
    // to its index by position alone.
    for (const WhiteIndex index : allWhiteIndices()) {
        auto* item = new QCheckBox(headingOfWhiteIndex(index), this);
        whiteIndices_ << item;
        indicesLayout->addWidget(item);
    }
    indicesLayout->addStretch();

    form_->addRow(tr("Difference formula:"), formula_);
    form_->addRow(tr("Weights:"), weightsRow_);
    form_->addRow(tr("Tolerance:"), tolerance_);
    form_->addRow(tr("Illuminant:"), illuminant_);
    form_->addRow(tr("Observer:"), observer_);
    form_->addRow(tr("Second illuminant:"), rowOf(secondaries_[0].illuminant, secondaries_[0].observer));
    form_->addRow(tr("Third illuminant:"), rowOf(secondaries_[1].illuminant, secondaries_[1].observer));
    form_->addRow(tr("Metamerism index:"), rowOf(judgeIndex_, indexTolerance_));
    form_->addRow(tr("White indices:"), indices);
    // In the text colour itself, not the disabled one, which falls short of
    // 4.5:1 against the window in the usual styles.
    auto* note = new QLabel(tr("The tolerance is the largest ΔE that still counts as a match. Colors computed "
                               "from spectra use the illuminant and observer. Under a second or third "
                               "illuminant, patches with spectra are compared again and pass only when they "
                               "pass under all."),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form_);
    layout->addWidget(note);
    layout->addWidget(launchAtLogin_);
    layout->addWidget(buttons);
    // Filled before the signals are connected, so opening the dialog writes nothing.
    showStoredChoices();

    // The Close button has the reject role, hence this signal. There is nothing to undo or
    // confirm, as each change has already been written.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // Another kind of formula starts from its usual weights.
    connect(formula_, &QComboBox::activated, this, [this](int index) {
        // The signal also comes when the entry already shown is picked again, which puts that
        // formula's weights back to their starting values.
        if (index >= 0 && index < static_cast<int>(kFormulaKinds.size()))
            saveFormula(kFormulaKinds[index]);
    });
    // The signal brings one weight only, but the formula is stored as a whole, so all the fields
    // are read again.
    for (QDoubleSpinBox* weight : weights_)
        connect(weight, &QDoubleSpinBox::valueChanged, this, [this] { saveFormula(shownFormula()); });
    // The field takes only what its range allows: a finite number of 0 or more.
    connect(tolerance_, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { saveTolerance(static_cast<float>(value)); });
    // This signal comes only from the user's choice, not from setCurrentIndex. Any of the six
    // menus saves the whole set of lights, since a secondary is kept or dropped by comparison with
    // the others.
    for (QComboBox* menu : {illuminant_, observer_, secondaries_[0].illuminant, secondaries_[0].observer,
                            secondaries_[1].illuminant, secondaries_[1].observer})
        connect(menu, &QComboBox::activated, this, &PreferencesDialog::saveLights);
    connect(judgeIndex_, &QCheckBox::toggled, this, &PreferencesDialog::saveIndexTolerance);
    connect(indexTolerance_, &QDoubleSpinBox::valueChanged, this, &PreferencesDialog::saveIndexTolerance);
    for (QCheckBox* item : whiteIndices_)
        connect(item, &QCheckBox::toggled, this, &PreferencesDialog::saveWhiteIndices);

    KPExtras::bind(launchAtLogin_, QStringLiteral("value"), loginItems_, QStringLiteral("launchAtLogin"));
    showLaunchAtLogin();
    // The user's click is handed on under the same name, "value", that the binding was made with.
    connect(launchAtLogin_, &QCheckBox::toggled, this,
            [this](bool checked) { KPExtras::propagateValue(launchAtLogin_, checked, QStringLiteral("value")); });
    // Also when the entry could not be written: the item shows what is there.
    connect(loginItems_, &LaunchAtLoginController::launchAtLoginChanged, this, &PreferencesDialog::showLaunchAtLogin);
}

// Joins the menu's kind with the numbers in the fields, so the fields must already belong to that
// kind; saveFormula sees to it by refilling them after each change. CMC reads the first two fields
// and CIEDE2000 all three. The other kinds come straight from the table: index 3 gives
// CIE1994Formula{true}. With no entry selected the index is -1 and the first kind, CMC, is used.
DifferenceFormula PreferencesDialog::shownFormula() const
{
    const int index = formula_->currentIndex();
    const DifferenceFormula kind = kFormulaKinds[index >= 0 && index < static_cast<int>(kFormulaKinds.size()) ? index : 0];
    if (std::holds_alternative<CMCFormula>(kind))
        return CMCFormula{weights_[0]->value(), weights_[1]->value()};
    if (std::holds_alternative<CIEDE2000Formula>(kind))
        return CIEDE2000Formula{weights_[0]->value(), weights_[1]->value(), weights_[2]->value()};
    return kind;
}

// The setter returns a text only when the write failed. Reading back afterwards makes the weight
// fields, their prefixes and the tolerance follow the stored formula rather than the menu.
void PreferencesDialog::saveFormula(const DifferenceFormula& formula)
{
    if (const std::optional<QString> failure = defaults_.setObject(textOfDifferenceFormula(formula), PrefKey_delta_E_formula))
        tellFailure(tr("The formula could not be saved"), *failure);
    showStoredChoices(); // the weights and the tolerance of the formula now chosen
}

// The key is taken from the stored formula, not from the menu. It is the same key
// showStoredChoices reads the field from, so a value goes back to where it came from.
void PreferencesDialog::saveTolerance(float value)
{
    const QString key = toleranceKeyOfDifferenceFormula(preferredDifferenceFormula(defaults_));
    if (const std::optional<QString> failure = defaults_.setFloat(value, key))
        tellFailure(tr("The tolerance could not be saved"), *failure);
}

void PreferencesDialog::saveChoice(const QString& value, const QString& key)
{
    if (const std::optional<QString> failure = defaults_.setObject(value, key))
        tellFailure(tr("The choice could not be saved"), *failure);
}

// Collects the lights shown, leaves out secondaries that are unset or repeated, and writes three
// keys. With D65 at 10° as the primary and A at 10° in both secondary menus, the list is D65, A:
// the second A is already there and is not added.
void PreferencesDialog::saveLights()
{
    // Reads the data even of a disabled observer menu. A secondary just changed from "None"
    // therefore takes the observer that its menu was showing.
    const auto lightOf = [](const QComboBox* illuminant, const QComboBox* observer) {
        return illuminantObserverFromTexts(illuminant->currentData().toString(), observer->currentData().toString());
    };
    const std::optional<IlluminantObserver> primary = lightOf(illuminant_, observer_);
    // Without a valid primary nothing is written, and the stored lights stay as they were.
    if (!primary)
        return;
    QList<IlluminantObserver> lights{*primary};
    for (const SecondaryMenus& secondary : secondaries_)
        if (const std::optional<IlluminantObserver> light = lightOf(secondary.illuminant, secondary.observer);
            light && !lights.contains(*light))
            lights << *light;
    // The two first, so that whoever reads only them finds the primary.
    std::optional<QString> failure = defaults_.setObject(textOfIlluminant(primary->illuminant), PrefKey_illuminant);
    // Each write waits for the one before it, so the failure reported is the first one and the
    // keys after it are left alone.
    if (!failure)
        failure = defaults_.setObject(textOfObserver(primary->observer), PrefKey_observer);
    // With the primary alone, an empty text replaces any earlier list, so that secondaries since
    // removed do not stay stored.
    if (!failure)
        failure = defaults_.setObject(lights.size() > 1 ? textOfIlluminantObservers(lights) : QString(), PrefKey_illuminants);
    if (failure)
        tellFailure(tr("The choice could not be saved"), *failure);
    showStoredChoices(); // a secondary that repeats another is dropped
}

// Serves both the check box and the number. This path does not refill the dialog after a
// successful save, so the field has to be enabled or disabled here.
void PreferencesDialog::saveIndexTolerance()
{
    indexTolerance_->setEnabled(judgeIndex_->isChecked());
    // QString::number writes a decimal point whatever the user's locale, and its six significant
    // digits are enough for the field's range, up to 100.00. Unticked, an empty text is stored in
    // place of a number.
    const QString value = judgeIndex_->isChecked() ? QString::number(indexTolerance_->value()) : QString();
    if (const std::optional<QString> failure = defaults_.setObject(value, PrefKey_mi_tolerance))
        tellFailure(tr("The tolerance could not be saved"), *failure);
}

// Writes the whole selection at each click, in the order of allWhiteIndices() and not in the order
// of ticking.
void PreferencesDialog::saveWhiteIndices()
{
    QList<WhiteIndex> chosen;
    const QList<WhiteIndex> all = allWhiteIndices();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (whiteIndices_[i]->isChecked())
            chosen << all[i];
    if (const std::optional<QString> failure = defaults_.setObject(textOfWhiteIndices(chosen), PrefKey_indices))
        tellFailure(tr("The choice could not be saved"), *failure);
}

// The refill takes the refused value off the screen. It cannot start another save, because it runs
// with the signals blocked.
void PreferencesDialog::tellFailure(const QString& title, const QString& failure)
{
    Feedback::current().runAlert(title, failure, {}, tr("OK"));
    showStoredChoices();
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    showStoredChoices();
    showLaunchAtLogin();
    QDialog::showEvent(event);
}

// Brings every preference control in line with the store. The blockers matter: without them,
// setting the first weight would run saveFormula while the other fields still held the previous
// formula's weights, and that mixture would be stored.
void PreferencesDialog::showStoredChoices()
{
    const DifferenceFormula formula = preferredDifferenceFormula(defaults_);
    {
        const QSignalBlocker quiet(formula_);
        formula_->setCurrentIndex(kindIndex(formula));
    }
    const std::vector<double> weights = weightsOf(formula);
    const QStringList names = weightNames(formula);
    for (size_t i = 0; i < weights_.size(); ++i) {
        const QSignalBlocker quiet(weights_[i]);
        // CMC has two weights, so the third field is hidden; it keeps its old number, which
        // shownFormula does not read for CMC.
        weights_[i]->setVisible(i < weights.size());
        if (i < weights.size()) {
            weights_[i]->setPrefix(names[static_cast<qsizetype>(i)]);
            weights_[i]->setValue(weights[i]);
        }
    }
    // Hides the row's label together with the fields; hiding the fields alone would leave
    // "Weights:" standing by itself.
    form_->setRowVisible(weightsRow_, !weights.empty());
    if (auto* label = qobject_cast<QLabel*>(form_->labelForField(tolerance_)))
        label->setText(tr("%1 tolerance:").arg(displayNameOfDifferenceFormula(formula)));
    {
        const QSignalBlocker quiet(tolerance_);
        tolerance_->setValue(defaults_.floatForKey(toleranceKeyOfDifferenceFormula(formula)));
    }
    const PreferredLights lights = preferredLights(defaults_);
    // Shows one light by finding its stored texts among the entries' data. Without a light the
    // illuminant goes to "None" and the observer to 10°, disabled; that is the observer a newly
    // chosen secondary starts with.
    const auto showLight = [](QComboBox* illuminant, QComboBox* observer, const std::optional<IlluminantObserver>& light) {
        const QSignalBlocker quietIlluminant(illuminant), quietObserver(observer);
        illuminant->setCurrentIndex(illuminant->findData(light ? textOfIlluminant(light->illuminant) : QString()));
        observer->setCurrentIndex(observer->findData(textOfObserver(light ? light->observer : Observer::CIE1964_10deg)));
        observer->setEnabled(light.has_value());
    };
    showLight(illuminant_, observer_, lights.primary);
    // Menus beyond the end of the stored list get no light and show "None". With one secondary
    // stored, the third illuminant's menu is the one left empty.
    for (std::size_t i = 0; i < secondaries_.size(); ++i)
        showLight(secondaries_[i].illuminant, secondaries_[i].observer,
                  qsizetype(i) < lights.secondaries.size() ? std::optional(lights.secondaries[qsizetype(i)]) : std::nullopt);
    const std::optional<float> indexTolerance = preferredIndexTolerance(defaults_);
    {
        // Both controls are blocked, as either would otherwise call saveIndexTolerance. When no
        // tolerance is stored the box is unticked and the disabled field shows 1.0, the value that
        // ticking the box then saves.
        const QSignalBlocker quietJudged(judgeIndex_), quietTolerance(indexTolerance_);
        judgeIndex_->setChecked(indexTolerance.has_value());
        indexTolerance_->setEnabled(indexTolerance.has_value());
        indexTolerance_->setValue(indexTolerance.value_or(1.0f));
    }
    const QList<WhiteIndex> indices = preferredWhiteIndices(defaults_);
    const QList<WhiteIndex> all = allWhiteIndices();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QSignalBlocker quiet(whiteIndices_[i]);
        whiteIndices_[i]->setChecked(indices.contains(all[i]));
    }
}

// Takes the state from the controller and not from the last click, so a change that did not take
// effect is shown as it really stands. The blocker keeps this update from being passed back
// through the binding as if the user had clicked.
void PreferencesDialog::showLaunchAtLogin()
{
    const QSignalBlocker quiet(launchAtLogin_);
    launchAtLogin_->setChecked(loginItems_->launchAtLogin());
}

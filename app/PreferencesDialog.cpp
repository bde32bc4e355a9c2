#include "app/PreferencesDialog.h"

#include "app/AppDelegate.h"
#include "Common/Bindings.h"
#include "Common/LaunchAtLoginController.h"
#include "platform/Feedback.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

PreferencesDialog::PreferencesDialog(UserDefaults& defaults, QWidget* parent)
    : QDialog(parent),
      defaults_(defaults),
      tolerance_(new QDoubleSpinBox(this)),
      loginItems_(new LaunchAtLoginController(this)),
      launchAtLogin_(new QCheckBox(tr("Launch at Login"), this))
{
    setWindowTitle(tr("Preferences"));
    tolerance_->setRange(0.0, 100.0);
    tolerance_->setDecimals(2);
    tolerance_->setSingleStep(0.1);
    tolerance_->setKeyboardTracking(false); // saved when typing ends, not at each key
    showStoredTolerance();

    auto* form = new QFormLayout;
    form->addRow(tr("ΔE CMC(2:1) tolerance:"), tolerance_);
    // In the text colour itself, not the disabled one, which falls short of
    // 4.5:1 against the window in the usual styles.
    auto* note = new QLabel(tr("The largest ΔE that still counts as a match."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(launchAtLogin_);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // The field takes only what its range allows: a finite number of 0 or more.
    connect(tolerance_, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { saveTolerance(static_cast<float>(value)); });

    KPExtras::bind(launchAtLogin_, QStringLiteral("value"), loginItems_, QStringLiteral("launchAtLogin"));
    showLaunchAtLogin();
    connect(launchAtLogin_, &QCheckBox::toggled, this,
            [this](bool checked) { KPExtras::propagateValue(launchAtLogin_, checked, QStringLiteral("value")); });
    // Also when the entry could not be written: the item shows what is there.
    connect(loginItems_, &LaunchAtLoginController::launchAtLoginChanged, this, &PreferencesDialog::showLaunchAtLogin);
}

// A value that could not be saved would be gone at the next start: the user
// hears why, and the field shows what is stored.
void PreferencesDialog::saveTolerance(float value)
{
    const std::optional<QString> failure = defaults_.setFloat(value, PrefKey_delta_E_CMC_tolerance);
    if (!failure)
        return;
    Feedback::current().runAlert(tr("The tolerance could not be saved"), *failure, {}, tr("OK"));
    showStoredTolerance();
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    showStoredTolerance();
    showLaunchAtLogin();
    QDialog::showEvent(event);
}

void PreferencesDialog::showStoredTolerance()
{
    const QSignalBlocker quiet(tolerance_);
    tolerance_->setValue(defaults_.floatForKey(PrefKey_delta_E_CMC_tolerance));
}

void PreferencesDialog::showLaunchAtLogin()
{
    const QSignalBlocker quiet(launchAtLogin_);
    launchAtLogin_->setChecked(loginItems_->launchAtLogin());
}

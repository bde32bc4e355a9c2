// Where the user chooses the difference formula with its weights and its
// tolerance, the illuminant and observer, up to two secondary illuminants with
// the metamerism index's tolerance, the white indices the table and the report
// show, and whether the program starts with
// the session. Every change is written at once: the choices to the
// preferences, which tell the controller through their observation; the login
// item to the autostart entries, whose controller announces changes made anywhere.
#pragma once

#include "comparison/DifferenceFormula.h"

#include <QDialog>

#include <QList>

#include <array>

class LaunchAtLoginController;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class UserDefaults;

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(UserDefaults& defaults, QWidget* parent = nullptr);

    // The formulas in their menu's order: CMC, CIEDE2000, CIE94 graphic arts and textiles, CIE76.
    QComboBox* formulaMenu() const { return formula_; }
    // The formula's weights, l and c of CMC, kL, kC and kH of CIEDE2000; hidden
    // where the formula has none.
    const std::array<QDoubleSpinBox*, 3>& weightFields() const { return weights_; }
    // The tolerance of the chosen formula.
    QDoubleSpinBox* toleranceField() const { return tolerance_; }
    QComboBox* illuminantMenu() const { return illuminant_; }
    QComboBox* observerMenu() const { return observer_; }
    // Each secondary illuminant, "None" first, and its observer.
    struct SecondaryMenus {
        QComboBox* illuminant;
        QComboBox* observer;
    };
    const std::array<SecondaryMenus, 2>& secondaryMenus() const { return secondaries_; }
    // Whether the metamerism index is judged, and its tolerance.
    QCheckBox* indexToleranceItem() const { return judgeIndex_; }
    QDoubleSpinBox* indexToleranceField() const { return indexTolerance_; }
    // One check box an index, in the order of allWhiteIndices().
    const QList<QCheckBox*>& whiteIndexItems() const { return whiteIndices_; }
    QCheckBox* launchAtLoginItem() const { return launchAtLogin_; }

protected:
    // The values may have changed elsewhere (the command line, another program).
    void showEvent(QShowEvent* event) override;

private:
    // The formula the menu and the weight fields show.
    DifferenceFormula shownFormula() const;
    void saveFormula(const DifferenceFormula& formula);
    void saveTolerance(float value);
    void saveChoice(const QString& value, const QString& key);
    // The primary and the secondaries shown, into `illuminants`, the primary
    // into the illuminant and the observer too.
    void saveLights();
    void saveIndexTolerance();
    void saveWhiteIndices();
    // A value that could not be saved: the user hears why, and the dialog shows what is stored.
    void tellFailure(const QString& title, const QString& failure);
    void showStoredChoices();
    void showLaunchAtLogin();

    UserDefaults& defaults_;
    QFormLayout* form_;
    QComboBox* formula_;
    std::array<QDoubleSpinBox*, 3> weights_;
    QWidget* weightsRow_;
    QDoubleSpinBox* tolerance_;
    QComboBox* illuminant_;
    QComboBox* observer_;
    std::array<SecondaryMenus, 2> secondaries_;
    QCheckBox* judgeIndex_;
    QDoubleSpinBox* indexTolerance_;
    QList<QCheckBox*> whiteIndices_;
    LaunchAtLoginController* loginItems_;
    QCheckBox* launchAtLogin_;
};

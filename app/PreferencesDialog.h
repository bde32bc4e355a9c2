// Where the user sets the tolerance. Every change is written to the
// preferences at once, which tell the controller through their observation.
#pragma once

#include <QDialog>

class QDoubleSpinBox;
class UserDefaults;

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(UserDefaults& defaults, QWidget* parent = nullptr);

    QDoubleSpinBox* toleranceField() const { return tolerance_; }

protected:
    // The value may have changed elsewhere (the command line, another program).
    void showEvent(QShowEvent* event) override;

private:
    void saveTolerance(float value);
    void showStoredTolerance();

    UserDefaults& defaults_;
    QDoubleSpinBox* tolerance_;
};

// Where the user sets the tolerance and whether the program starts with the
// session. Every change is written at once: the tolerance to the preferences,
// which tell the controller through their observation; the login item to the
// autostart entries, whose controller announces changes made anywhere.
#pragma once

#include <QDialog>

class LaunchAtLoginController;
class QCheckBox;
class QDoubleSpinBox;
class UserDefaults;

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(UserDefaults& defaults, QWidget* parent = nullptr);

    QDoubleSpinBox* toleranceField() const { return tolerance_; }
    QCheckBox* launchAtLoginItem() const { return launchAtLogin_; }

protected:
    // The value may have changed elsewhere (the command line, another program).
    void showEvent(QShowEvent* event) override;

private:
    void saveTolerance(float value);
    void showStoredTolerance();
    void showLaunchAtLogin();

    UserDefaults& defaults_;
    QDoubleSpinBox* tolerance_;
    LaunchAtLoginController* loginItems_;
    QCheckBox* launchAtLogin_;
};

// What the user must notice: the system beep and a modal alert with one button.
// An alert's subject (empty for none) says what it is about, under its message.
// Tests put their own feedback in place of the desktop's.
#pragma once

#include <QString>

class Feedback {
public:
    virtual ~Feedback() = default;
    virtual void beep() = 0;
    // Returns when the user has dismissed the alert.
    virtual void runAlert(const QString& title, const QString& message, const QString& subject,
                          const QString& button) = 0;
    // An alert that also offers a remedy on a button of its own; true when the
    // user chose the remedy, false for the dismissing button.
    virtual bool runAlertOffering(const QString& title, const QString& message, const QString& subject,
                                  const QString& button, const QString& remedy) = 0;

    // The desktop's beep and QMessageBox, unless a replacement is installed.
    static Feedback& current();
    // Installs a replacement (not owned); nullptr restores the desktop's.
    static void setCurrent(Feedback* replacement);
};

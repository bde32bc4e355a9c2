// What the user says of the job before a report is exported: its title, the
// job, the customer, the operator and a note of as many lines as it takes.
#pragma once

#include "comparison/ComparisonReport.h"

#include <QDialog>
#include <QLocale>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class ReportDetailsDialog : public QDialog {
    Q_OBJECT
public:
    // The fields start from the details given.
    explicit ReportDetailsDialog(const ReportDetails& details, QWidget* parent = nullptr);

    // The fields' texts; spaces and blank lines around a text are typing, not content.
    ReportDetails details() const;
    // The language the report is written in: the window's where the program
    // speaks it, else English (the C locale, as the report writes English).
    QLocale language() const;

    QLineEdit* titleField() const { return title_; }
    QLineEdit* jobField() const { return job_; }
    QLineEdit* customerField() const { return customer_; }
    QLineEdit* operatorField() const { return operator_; }
    QPlainTextEdit* noteField() const { return note_; }
    QComboBox* languageField() const { return language_; }

private:
    QLineEdit* title_;
    QLineEdit* job_;
    QLineEdit* customer_;
    QLineEdit* operator_;
    QPlainTextEdit* note_;
    QComboBox* language_;
};

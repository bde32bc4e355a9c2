#include "window/ReportDetailsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReportDetailsDialog::ReportDetailsDialog(const ReportDetails& details, QWidget* parent)
    : QDialog(parent),
      title_(new QLineEdit(details.title, this)),
      job_(new QLineEdit(details.job, this)),
      customer_(new QLineEdit(details.customer, this)),
      operator_(new QLineEdit(details.operatorName, this)),
      note_(new QPlainTextEdit(details.note, this))
{
    setWindowTitle(tr("Export Report"));
    title_->setPlaceholderText(tr("The report's own title"));
    // Return in the note starts a new line; Tab leaves it, as in the other fields.
    note_->setTabChangesFocus(true);
    note_->setMinimumHeight(note_->fontMetrics().lineSpacing() * 4);

    auto* form = new QFormLayout;
    form->addRow(tr("&Title:"), title_);
    form->addRow(tr("&Job:"), job_);
    form->addRow(tr("&Customer:"), customer_);
    form->addRow(tr("&Operator:"), operator_);
    form->addRow(tr("&Note:"), note_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Export…"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

ReportDetails ReportDetailsDialog::details() const
{
    return {title_->text().trimmed(), job_->text().trimmed(), customer_->text().trimmed(),
            operator_->text().trimmed(), note_->toPlainText().trimmed()};
}

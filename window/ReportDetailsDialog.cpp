#include "window/ReportDetailsDialog.h"

#include "platform/Translations.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ReportDetailsDialog::ReportDetailsDialog(const ReportDetails& details, QWidget* parent)
    : QDialog(parent),
      title_(new QLineEdit(details.title, this)),
      job_(new QLineEdit(details.job, this)),
      customer_(new QLineEdit(details.customer, this)),
      operator_(new QLineEdit(details.operatorName, this)),
      note_(new QPlainTextEdit(details.note, this)),
      language_(new QComboBox(this))
{
    setWindowTitle(tr("Export Report"));
    title_->setPlaceholderText(tr("The report's own title"));
    // Return in the note starts a new line; Tab leaves it, as in the other fields.
    note_->setTabChangesFocus(true);
    note_->setMinimumHeight(note_->fontMetrics().lineSpacing() * 4);

    // Each language in its own name, so that a reader of it finds it.
    for (const QString& code : translatedLanguages())
        language_->addItem(code == QLatin1String("en") ? QStringLiteral("English") : QLocale(code).nativeLanguageName(), code);
    const int windows = language_->findData(QLocale().name().section(QLatin1Char('_'), 0, 0));
    language_->setCurrentIndex(std::max(windows, 0));

    auto* form = new QFormLayout;
    form->addRow(tr("&Title:"), title_);
    form->addRow(tr("&Job:"), job_);
    form->addRow(tr("&Customer:"), customer_);
    form->addRow(tr("&Operator:"), operator_);
    form->addRow(tr("&Note:"), note_);
    form->addRow(tr("&Language:"), language_);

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

QLocale ReportDetailsDialog::language() const
{
    const QString code = language_->currentData().toString();
    return code == QLatin1String("en") ? QLocale::c() : QLocale(code);
}

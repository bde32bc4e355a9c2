#include "window/StandardsDialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

struct DialogText {
    Q_DECLARE_TR_FUNCTIONS(StandardsDialogs)
};

// OK and Cancel below the form; OK only while the form is complete.
QDialogButtonBox* addButtons(QDialog& dialog, QLayout& layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
    return buttons;
}

} // namespace

std::optional<QString> chooseStandard(const QList<Standard>& standards, const QString& title, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTreeWidget(&dialog);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({DialogText::tr("Name"), DialogText::tr("Created"), DialogText::tr("Tolerance"),
                           DialogText::tr("Patches")});
    const QLocale locale;
    for (const Standard& standard : standards)
        new QTreeWidgetItem(list, {standard.name, locale.toString(standard.created.toLocalTime(), QLocale::ShortFormat),
                                   locale.toString(standard.choices.tolerance),
                                   locale.toString(standard.patches.size())});
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->setCurrentItem(list->topLevelItem(0));
    layout->addWidget(list);
    QDialogButtonBox* buttons = addButtons(dialog, *layout);
    QObject::connect(list, &QTreeWidget::itemActivated, &dialog, &QDialog::accept);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(list->currentItem() != nullptr);
    dialog.resize(520, 320);
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return std::nullopt;
    return list->currentItem()->text(0);
}

std::optional<NewStandard> askNewStandard(const QString& suggestedName, float tolerance, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(DialogText::tr("Save Reference as Standard"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(suggestedName, &dialog);
    auto* limit = new QDoubleSpinBox(&dialog);
    limit->setRange(0.01, 100.0);
    limit->setDecimals(2);
    limit->setSingleStep(0.1);
    limit->setValue(tolerance);
    form->addRow(DialogText::tr("&Name:"), name);
    form->addRow(DialogText::tr("&Tolerance:"), limit);
    layout->addLayout(form);
    QPushButton* ok = addButtons(dialog, *layout)->button(QDialogButtonBox::Ok);
    const auto enable = [ok, name] { ok->setEnabled(!name->text().trimmed().isEmpty()); };
    QObject::connect(name, &QLineEdit::textChanged, &dialog, enable);
    enable();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return NewStandard{name->text().trimmed(), float(limit->value())};
}

std::optional<TrialDetails> askTrialDetails(const QString& rememberedOperator, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(DialogText::tr("Record Trial"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* who = new QLineEdit(rememberedOperator, &dialog);
    auto* note = new QLineEdit(&dialog);
    form->addRow(DialogText::tr("&Operator:"), who);
    form->addRow(DialogText::tr("N&ote:"), note);
    layout->addLayout(form);
    addButtons(dialog, *layout);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TrialDetails{who->text().trimmed(), note->text()};
}

/*
 * Shows one recorded trial as lines of plain text above a read-only table. The constructor does
 * all the work once: it words the heading from the trial's stored row, hands the stored figures to
 * the model and lets the view show them. Nothing is measured or compared again.
 */
#include "window/TrialTable.h"

#include "comparison/DifferenceFormula.h"
#include "standards/StandardComparison.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>

TrialTable::TrialTable(const Trial& trial, const Standard& standard, QWidget* parent)
    : QDialog(parent), trialId_(trial.row.id), heading_(new QLabel(this)), view_(new QTableView(this))
{
    const TrialRow& row = trial.row;
    const QLocale locale;
    // Only the path's text is cut down to its last part, so the file need not exist.
    const QString sample = row.samplePath.isEmpty() ? tr("pasted data") : QFileInfo(row.samplePath).fileName();
    setWindowTitle(tr("Trial %1 of “%2”").arg(row.id).arg(standard.name));
    // Both values go in with one call, so a “%2” within a file name is not taken for a
    // placeholder. The verdict is the recorded one; the counts only supply the figures, 22 passed
    // and 2 failed reading “22 of 24”.
    QStringList lines{tr("%1 measured %2").arg(sample, locale.toString(row.measured.toLocalTime(), QLocale::LongFormat)),
                      (row.passes ? tr("PASS: %1 of %2 patches within %3") : tr("FAIL: %1 of %2 patches within %3"))
                          .arg(row.passed)
                          .arg(row.passed + row.failed)
                          .arg(locale.toString(row.tolerance))};
    if (!trial.operatorName.isEmpty())
        lines << tr("Operator: %1").arg(trial.operatorName);
    if (!trial.note.isEmpty())
        lines << tr("Note: %1").arg(trial.note);
    heading_->setTextFormat(Qt::PlainText); // names and notes are no markup
    heading_->setText(lines.join(QLatin1Char('\n')));
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The secondaries' figures as they were recorded.
    model_.setComparison({trial.comparison, standard.choices.formula, standard.choices.primary(),
                          secondaryChoiceOf(standard.choices), trial.secondaries});
    view_->setModel(&model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(view_, 1);
    resize(900, 520);
}

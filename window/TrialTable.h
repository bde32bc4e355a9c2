// A recorded trial's rows, read-only, as the patch table showed them when it
// was measured: from its stored figures, since the files may be gone. Above
// them, when and what was measured, by whom, and the verdict.
#pragma once

#include "standards/Standard.h"
#include "standards/Trial.h"
#include "window/PatchTableModel.h"

#include <QDialog>

class QLabel;
class QTableView;

class TrialTable : public QDialog {
    Q_OBJECT
public:
    // The standard is the version the trial was judged by.
    TrialTable(const Trial& trial, const Standard& standard, QWidget* parent = nullptr);

    qint64 trialId() const { return trialId_; }
    const PatchTableModel& model() const { return model_; }
    QTableView* view() const { return view_; }
    QLabel* heading() const { return heading_; }

private:
    qint64 trialId_;
    PatchTableModel model_;
    QLabel* heading_;
    QTableView* view_;
};

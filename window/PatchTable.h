// The patch table below the result fields: every sample patch against its
// reference colour, a search field over the names, and a summary line.
// Choosing a row shows that pair in the swatches and the fields; the arrow and
// page keys move through the rows while the typing stays in the search field.
// The rows follow the documents, the formula and the tolerance.
#pragma once

#include "views/SearchFilter.h"
#include "window/PatchTableModel.h"

#include <QWidget>

#include <optional>

class AppDelegate;
class QLabel;
class QLineEdit;
class QTableView;

class PatchTable : public QWidget {
    Q_OBJECT
public:
    // The controller is not owned and must outlive the table.
    explicit PatchTable(AppDelegate& controller, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    QTableView* view() const { return view_; }
    QLabel* summary() const { return summary_; }
    const PatchTableModel& model() const { return model_; }
    const SearchFilter& filter() const { return filter_; }

private:
    // The controller's comparison, the sample patch shown selected.
    void refresh();
    void updateSummary();
    // Selects the row of the sample patch without choosing it again; none clears.
    void selectSamplePatch(std::optional<qsizetype> patch);
    void showPairOfRow(const QModelIndex& current);

    AppDelegate& controller_;
    PatchTableModel model_;
    SearchFilter filter_; // the rows whose name holds the search text, in the order of the column sorted by
    QLineEdit* search_;
    QTableView* view_;
    QLabel* summary_;
    BatchSummary summaryOfAll_;
    std::optional<qsizetype> shownPatch_; // what the sample swatch shows
    bool selecting_ = false;              // the selection follows the swatch
};

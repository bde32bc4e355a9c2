// The patch table below the result fields: the verdict of the whole job above
// it, in words and with an icon, a chooser of how the patches pair, every
// sample patch against what it pairs with, a search field over the names, and
// a summary line that says how they were paired.
// Choosing a row shows that pair in the swatches and the fields; the arrow and
// page keys move through the rows while the typing stays in the search field.
// The table is one stop of Tab, and entering it so chooses nothing. Several
// rows may be selected, and copied as a spreadsheet and the command line read them.
// The rows follow the documents, the formula and the tolerance.
#pragma once

#include "views/SearchFilter.h"
#include "window/PatchTableModel.h"

#include <QWidget>

#include <memory>
#include <optional>

class AppDelegate;
class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QTableView;
class PatchRowsView;

class PatchTable : public QWidget {
    Q_OBJECT
public:
    // The controller is not owned and must outlive the table.
    explicit PatchTable(AppDelegate& controller, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    QTableView* view() const;
    QLabel* summary() const { return summary_; }
    // The verdict's words, "PASS" or "FAIL" with the counts, and its icon.
    QLabel* verdict() const { return verdict_; }
    QLabel* verdictIcon() const { return verdictIcon_; }
    // What holds them, the verdict's colour behind.
    QWidget* banner() const { return banner_; }
    // Duplicate reference names, or no name pairing although asked for; hidden for none.
    QLabel* warnings() const { return warnings_; }
    // "Pair by name", "Pair by order", "Each against the reference", as Pairing numbers them.
    QComboBox* pairingChooser() const { return pairing_; }
    const PatchTableModel& model() const { return model_; }
    const SearchFilter& filter() const { return filter_; }

    // The rows by their place in the comparison, in the order shown: every row
    // the filter shows, or the selected ones.
    QList<qsizetype> shownRows() const;
    QList<qsizetype> selectedRows() const;
    // The selected rows as tab-separated text under a line of headings, the
    // figures as the table shows them (each L*a*b* in three columns), and as
    // text/csv the rows `compare --each --csv` writes. None without a selection.
    std::unique_ptr<QMimeData> mimeDataOfSelectedRows() const;
public slots:
    // Puts them on the clipboard: Edit ▸ Copy while the table has the focus.
    void copy() const;

    // As wide as every column: the header's length with the frame and the scroll bar.
    int widthOfEveryColumn() const;

signals:
    void selectedRowsChanged();
    // Columns came or went (another illuminant, another index).
    void columnsChanged();

private:
    // The controller's comparison, the sample patch shown selected.
    void refresh();
    void updateSummary();
    void updateVerdict();
    // Selects the row of the sample patch without choosing it again; none clears.
    void selectSamplePatch(std::optional<qsizetype> patch);
    void showPairOfRow(const QModelIndex& current);

    AppDelegate& controller_;
    PatchTableModel model_;
    SearchFilter filter_; // the rows whose name holds the search text, in the order of the column sorted by
    QWidget* banner_;
    QLabel* verdictIcon_;
    QLabel* verdict_;
    QComboBox* pairing_;
    QLabel* warnings_;
    QLineEdit* search_;
    PatchRowsView* view_;
    QLabel* summary_;
    BatchSummary summaryOfAll_;
    std::optional<qsizetype> shownPatch_; // what the sample swatch shows
    bool selecting_ = false;              // the selection follows the swatch
    bool showingRow_ = false;             // the swatch follows the current row
};

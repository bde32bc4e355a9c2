// The main window: the reference and the sample swatch side by side, the five
// result fields below them, wired to the controller as soon as it is built.
#pragma once

#include "window/AppDelegate.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class BkgndColorView;
class QAction;
class QLineEdit;
class QMenu;
class PatchTable;
class ReportDetailsDialog;
class ReportExport;
class StandardsMenu;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The controller is not owned and must outlive the window.
    explicit MainWindow(AppDelegate& controller, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The reference and the sample swatch.
    BkgndColorView* dragView1() const;
    BkgndColorView* dragView2() const;
    QLineEdit* delta_E_tf() const;
    QLineEdit* delta_L_tf() const;
    QLineEdit* delta_C_tf() const;
    QLineEdit* delta_H_cmc_tf() const;
    QLineEdit* delta_H_tf() const;

    // The first document goes to the reference swatch, the second to the
    // sample, each as if dropped there; further ones are ignored.
    void openDocuments(const QStringList& paths) const;

    // The open dialog's filters: every extension of CxF documents and of CGATS
    // text first, both cases; then each kind; "All files" last.
    static QString openFilters();
    // Asks for a document to open under the title; an empty path for none.
    // The file dialog unless replaced.
    using DocumentChooser = std::function<QString(const QString& title)>;
    void setDocumentChooser(DocumentChooser chooser) { chooseDocument = std::move(chooser); }
    // Opens a chosen document into the swatch, as if dropped there.
    void openInto(BkgndColorView& swatch);
    // Pastes the clipboard into the swatch that has the focus, if it can take it.
    void pasteIntoFocusedSwatch();
    QAction* pasteAction() const { return paste; }
    // Copies what is selected in the widget that has the focus, through the
    // copy() slot of it or of the nearest part of the window that holds it.
    QAction* copyAction() const { return copy; }
    // Below the fields while the sample holds several patches; none until it first does.
    PatchTable* patchTable() const { return table; }

    // Asks where to save the report, starting from the suggested path; an
    // empty path for nowhere. The save dialog unless replaced.
    using ReportPathChooser = std::function<QString(const QString& suggested)>;
    void setReportPathChooser(ReportPathChooser chooser) { chooseReportPath = std::move(chooser); }
    // Lets the user fill in the job's details for a report; true for OK. The
    // dialog, run modally, unless replaced.
    using ReportDetailsAsker = std::function<bool(ReportDetailsDialog& dialog)>;
    void setReportDetailsAsker(ReportDetailsAsker asker) { askReportDetails = std::move(asker); }
    // File › Export Report…: the report on what both swatches show, with the
    // job's details the user gives (offered again next time but the note), as
    // a PDF where the user chooses. Written on a worker thread with progress
    // and Cancel; a failure is told in an alert.
    void exportReport(AppDelegate& controller);
    QAction* exportReportAction() const { return exportReportItem; }
    // Whether a report is still being written.
    bool exportingReport() const;

    // Where to export the patch table, and the format of the filter chosen;
    // an empty path for nowhere.
    struct TableTarget {
        QString path;
        AppDelegate::TableFormat filterFormat;
    };
    // Asks for it starting from the suggested path. The save dialog unless replaced.
    using TablePathChooser = std::function<TableTarget(const QString& suggested)>;
    void setTablePathChooser(TablePathChooser chooser) { chooseTablePath = std::move(chooser); }
    // File › Export Table…: the rows the table shows, filtered and sorted, as
    // CSV or CGATS text as the command line writes them: by the file's
    // extension (.csv; .txt, .cgats, .it8), else by the filter chosen. A file
    // that cannot be written is told in an alert.
    void exportTable(AppDelegate& controller);
    QAction* exportTableAction() const { return exportTableItem; }

    // The Standards menu's commands and their dialogs' seams.
    StandardsMenu& standards() const { return *standardsMenu; }

private:
    void connectOutlets(AppDelegate& controller);
    void nameForAccessibility();
    // File, Edit, View (the chart), Standards and Help (About; the update
    // command is inserted at launch).
    void buildMenus(AppDelegate& controller);
    // Open Reference…, Open Sample…, Open Recent with each swatch's documents,
    // Export Report… and Quit.
    void buildFileMenu(AppDelegate& controller);
    // Copy, Paste and Preferences….
    void buildEditMenu();
    // What Copy copies from.
    QWidget* copier() const;
    void fillRecentMenu(QMenu& menu, const AppDelegate& controller);
    BkgndColorView* focusedSwatch() const;
    void updatePasteAction();
    void updateCopyAction();
    // Makes the patch table when a sample of several patches is first compared,
    // and shows it while one is.
    void showPatchTableWhenCompared(AppDelegate& controller);
    void growWithinScreen(QSize wanted);
    QSize roomForTable() const;

    std::unique_ptr<Ui::MainWindow> ui;
    std::unique_ptr<QWidget> chart;
    DocumentChooser chooseDocument;
    ReportPathChooser chooseReportPath;
    ReportDetailsAsker askReportDetails;
    QAction* copy = nullptr;
    TablePathChooser chooseTablePath;
    QAction* paste = nullptr;
    QAction* exportTableItem = nullptr;
    PatchTable* table = nullptr;
    QAction* exportReportItem = nullptr;
    StandardsMenu* standardsMenu = nullptr;
    // Goes before the widgets: a report still being written is cancelled and waited for.
    std::unique_ptr<ReportExport> reportExport;
};

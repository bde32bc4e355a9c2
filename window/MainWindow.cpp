#include "window/MainWindow.h"

#include "window/AppDelegate.h"
#include "views/BkgndColorView.h"

#include "ui_MainWindow.h"

#include "window/ondemand/OnDemandParts.h"
#include "window/PatchTable.h"
#include "window/PreferencesDialog.h"
#include "window/ReportDetailsDialog.h"
#include "window/ReportExport.h"
#include "window/StandardsMenu.h"
#include "platform/gui/Feedback.h"
#include "platform/gui/Pasteboard.h"
#include "platform/OutputFile.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTableView>

#include <iterator>

MainWindow::MainWindow(AppDelegate& controller, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    reportExport = std::make_unique<ReportExport>(*this);
    nameForAccessibility();
    connectOutlets(controller);
    buildMenus(controller);
    QWidget* const order[] = {ui->dragView1, ui->dragView2, ui->delta_E_tf, ui->delta_L_tf, ui->delta_C_tf, ui->delta_H_cmc_tf,
                              ui->delta_H_tf};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (BkgndColorView* swatch : {ui->dragView1, ui->dragView2})
        connect(swatch, &BkgndColorView::openRequested, this, [this, swatch] { openInto(*swatch); });
    chooseDocument = [this](const QString& title) { return QFileDialog::getOpenFileName(this, title, {}, openFilters()); };
    connect(&controller, &AppDelegate::samplePatchComparisonChanged, this,
            [this, &controller] { showPatchTableWhenCompared(controller); });
    chooseReportPath = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, tr("Export Report"), suggested, tr("PDF documents (*.pdf)"));
    };
    askReportDetails = [](ReportDetailsDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    chooseTablePath = [this](const QString& suggested) {
        const QString csv = tr("CSV table (*.csv)");
        const QString cgats = tr("CGATS text (*.txt *.cgats *.it8)");
        QString chosen;
        const QString path =
            QFileDialog::getSaveFileName(this, tr("Export Table"), suggested, csv + QStringLiteral(";;") + cgats, &chosen);
        return TableTarget{path, chosen == cgats ? AppDelegate::TableFormat::Cgats : AppDelegate::TableFormat::Csv};
    };
}

// The application and the clipboard outlive the window: their signals must not
// reach it while its widgets go.
MainWindow::~MainWindow()
{
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
}

QString MainWindow::openFilters()
{
    // Both cases, as files come from other systems; the program judges a file
    // by its content, so "All files" stays.
    const auto patterns = [](const QStringList& extensions) {
        QStringList globs;
        for (const QString& extension : extensions)
            globs << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
        return globs.join(QLatin1Char(' '));
    };
    const QStringList cxf{"cxf", "xml", "mxf"};
    const QStringList cgats{"txt", "ti1", "ti2", "ti3", "cie", "it8", "cgats"};
    return QStringList{tr("Color documents (%1)").arg(patterns(cxf + cgats)), tr("CxF documents (%1)").arg(patterns(cxf)),
                       tr("CGATS text (%1)").arg(patterns(cgats)), tr("All files (*)")}
        .join(QStringLiteral(";;"));
}

BkgndColorView* MainWindow::dragView1() const { return ui->dragView1; }
BkgndColorView* MainWindow::dragView2() const { return ui->dragView2; }
QLineEdit* MainWindow::delta_E_tf() const { return ui->delta_E_tf; }
QLineEdit* MainWindow::delta_L_tf() const { return ui->delta_L_tf; }
QLineEdit* MainWindow::delta_C_tf() const { return ui->delta_C_tf; }
QLineEdit* MainWindow::delta_H_cmc_tf() const { return ui->delta_H_cmc_tf; }
QLineEdit* MainWindow::delta_H_tf() const { return ui->delta_H_tf; }

void MainWindow::openDocuments(const QStringList& paths) const
{
    BkgndColorView* const swatches[] = {ui->dragView1, ui->dragView2};
    for (qsizetype i = 0; i < paths.size() && i < qsizetype(std::size(swatches)); ++i)
        swatches[i]->takeDocumentAtPath(paths[i]);
}

void MainWindow::openInto(BkgndColorView& swatch)
{
    const QString path = chooseDocument(&swatch == ui->dragView1 ? tr("Open Reference") : tr("Open Sample"));
    if (!path.isEmpty())
        swatch.takeDocumentAtPath(path);
}

// The focused widget, or the nearest part of the window holding it, that has
// a copy() slot, a text field or a table of rows say; none for the rest.
QWidget* MainWindow::copier() const
{
    for (QWidget* widget = focusWidget(); widget && widget != this; widget = widget->parentWidget())
        if (widget->metaObject()->indexOfMethod("copy()") >= 0)
            return widget;
    return nullptr;
}

BkgndColorView* MainWindow::focusedSwatch() const
{
    QWidget* focused = focusWidget();
    return focused == ui->dragView1 || focused == ui->dragView2 ? static_cast<BkgndColorView*>(focused) : nullptr;
}

void MainWindow::pasteIntoFocusedSwatch()
{
    BkgndColorView* swatch = focusedSwatch();
    if (swatch && swatch->validateUserInterfaceItem(*paste))
        swatch->takeDataFromPasteboard(Pasteboard::general(), nullptr);
}

// The table copies its selected rows: with none it has nothing to copy.
void MainWindow::updateCopyAction()
{
    QWidget* const widget = copier();
    copy->setEnabled(widget && (widget != table || table->view()->selectionModel()->hasSelection()));
}

void MainWindow::updatePasteAction()
{
    BkgndColorView* swatch = focusedSwatch();
    paste->setEnabled(swatch && swatch->validateUserInterfaceItem(*paste));
}

// Made only when needed, so that the window of one colour against another
// paints as soon as it did without the table.
void MainWindow::showPatchTableWhenCompared(AppDelegate& controller)
{
    const bool compared = controller.samplePatchComparison().has_value();
    if (!table && !compared)
        return;
    if (!table) {
        table = new PatchTable(controller, ui->centralwidget);
        ui->windowLayout->addWidget(table, 2);
        setTabOrder(ui->delta_H_tf, table->pairingChooser());
        setTabOrder(table->pairingChooser(), table->searchField());
        setTabOrder(table->searchField(), table->view());
        connect(table, &PatchTable::selectedRowsChanged, this, &MainWindow::updateCopyAction);
        // The columns of further illuminants and indices want room too, as far as the screen has it.
        connect(table, &PatchTable::columnsChanged, this, [this] {
            if (table->isVisible())
                growWithinScreen(roomForTable());
        });
    }
    if (compared == !table->isHidden())
        return;
    table->setVisible(compared);
    if (compared)
        growWithinScreen(roomForTable());
}

// Room for the rows and every column.
QSize MainWindow::roomForTable() const
{
    const QMargins margins = ui->windowLayout->contentsMargins();
    return QSize(std::max(980, table->widthOfEveryColumn() + margins.left() + margins.right()), 700);
}

// Frame and all, the window stays on its screen's free area, moved back onto
// it where growing would take it beyond.
void MainWindow::growWithinScreen(QSize wanted)
{
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize fits = (room.size() - frame).expandedTo(minimumSize());
    resize(size().expandedTo(wanted).boundedTo(fits));
    QRect placed = frameGeometry();
    placed.moveRight(std::min(placed.right(), room.right()));
    placed.moveBottom(std::min(placed.bottom(), room.bottom()));
    placed.moveLeft(std::max(placed.left(), room.left()));
    placed.moveTop(std::max(placed.top(), room.top()));
    move(placed.topLeft());
}

// What a screen reader says of each part; the colour difference's field is
// named with its formula by the controller, which knows it.
void MainWindow::nameForAccessibility()
{
    ui->dragView1->setAccessibleName(tr("Reference swatch"));
    ui->dragView2->setAccessibleName(tr("Sample swatch"));
    ui->delta_L_tf->setAccessibleName(tr("Lightness difference ΔL"));
    ui->delta_C_tf->setAccessibleName(tr("Chroma difference ΔC"));
    ui->delta_H_cmc_tf->setAccessibleName(tr("Hue difference ΔH"));
    ui->delta_H_tf->setAccessibleName(tr("Hue angle difference Δh in degrees"));
}

// The form cannot reach the controller, which lives outside it.
void MainWindow::connectOutlets(AppDelegate& controller)
{
    controller.setWindow(this);
    controller.setDragView1(ui->dragView1);
    controller.setDragView2(ui->dragView2);
    controller.setDelta_E_tf(ui->delta_E_tf); // before the label, which names it
    controller.setDelta_E_label(ui->delta_E_label);
    controller.setDelta_L_tf(ui->delta_L_tf);
    controller.setDelta_C_tf(ui->delta_C_tf);
    controller.setDelta_H_cmc_tf(ui->delta_H_cmc_tf);
    controller.setDelta_H_tf(ui->delta_H_tf);
    // Under the fields, across them: a line per secondary illuminant.
    auto* secondaries = new QLabel(ui->centralwidget);
    secondaries->setObjectName(QStringLiteral("secondariesLabel"));
    secondaries->setTextFormat(Qt::PlainText);
    secondaries->setTextInteractionFlags(Qt::TextSelectableByMouse);
    secondaries->setAccessibleName(tr("Under the secondary illuminants"));
    secondaries->hide();
    ui->resultLayout->addWidget(secondaries, 2, 0, 1, ui->resultLayout->columnCount());
    controller.setSecondariesLabel(secondaries);
    ui->dragView1->setDelegate(&controller);
    ui->dragView2->setDelegate(&controller);
}

// As desktops off the Mac lay them out: File, Edit, View, Standards and Help, Quit at the
// end of File and Preferences at the end of Edit.
void MainWindow::buildMenus(AppDelegate& controller)
{
    buildFileMenu(controller);
    buildEditMenu();

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // Made on first request: building the plots would otherwise delay the
    // window's first paint for a chart most sessions never open.
    // Without a parent, the chart is a window of its own that keeps the
    // application running when the main window closes first.
    view->addAction(tr("&Spectral Chart"), this, [this, &controller] {
        if (!chart)
            chart.reset(makeSpectralChart(controller, nullptr));
        if (!chart)
            return;
        chart->show();
        chart->raise();
    });

    standardsMenu = new StandardsMenu(*menuBar()->addMenu(tr("&Standards")), controller, *this);

    // Last, where the update command is inserted at launch.
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&About Labmatch"), this, [this] {
        QMessageBox::about(this, tr("About Labmatch"),
                           tr("Labmatch %1\n\nCompares the CIELAB colors of two CxF measurements by CMC(2:1).")
                               .arg(QCoreApplication::applicationVersion()));
    });
    help->addAction(tr("About &Qt"), qApp, &QApplication::aboutQt);
}

void MainWindow::buildFileMenu(AppDelegate& controller)
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("Open &Reference…"), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                    [this] { openInto(*ui->dragView1); });
    file->addAction(tr("Open &Sample…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), this,
                    [this] { openInto(*ui->dragView2); });
    QMenu* recent = file->addMenu(tr("Open Re&cent"));
    connect(file, &QMenu::aboutToShow, this, [this, recent, &controller] { fillRecentMenu(*recent, controller); });
    fillRecentMenu(*recent, controller);
    file->addSeparator();
    exportReportItem = file->addAction(tr("&Export Report…"), this, [this, &controller] { exportReport(controller); });
    const auto enableExport = [this, &controller] {
        exportReportItem->setEnabled(controller.showsBothDocuments() && !reportExport->running());
    };
    connect(&controller, &AppDelegate::shownChanged, this, enableExport);
    connect(reportExport.get(), &ReportExport::runningChanged, this, enableExport);
    enableExport();
    exportTableItem = file->addAction(tr("Export &Table…"), this, [this, &controller] { exportTable(controller); });
    const auto enableTableExport = [this, &controller] {
        exportTableItem->setEnabled(controller.samplePatchComparison().has_value());
    };
    connect(&controller, &AppDelegate::samplePatchComparisonChanged, this, enableTableExport);
    enableTableExport();
    file->addSeparator();
    // Not QKeySequence::Quit, which some platform themes leave empty.
    file->addAction(tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), qApp, &QCoreApplication::quit);
}

void MainWindow::buildEditMenu()
{
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    copy = edit->addAction(tr("&Copy"), QKeySequence::Copy, this, [this] {
        if (QWidget* widget = copier())
            QMetaObject::invokeMethod(widget, "copy");
    });
    paste = edit->addAction(tr("&Paste"), QKeySequence::Paste, this, &MainWindow::pasteIntoFocusedSwatch);
    paste->setProperty(KPFileDropView::kCommandProperty, QString::fromLatin1(KPFileDropView::kPasteCommand));
    const auto updateEditActions = [this] {
        updateCopyAction();
        updatePasteAction();
    };
    connect(edit, &QMenu::aboutToShow, this, updateEditActions);
    connect(qApp, &QApplication::focusChanged, this, updateEditActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::updatePasteAction);
    updateEditActions();
    edit->addSeparator();
    // Qt knows no preferences key off the Mac; Ctrl+, is the desktops' custom.
    edit->addAction(tr("&Preferences…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), this, [this] {
        auto* dialog = new PreferencesDialog(UserDefaults::standardUserDefaults(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
}

namespace {

// The documents' names side by side, beside the sample; a swatch showing data
// that came from no file is named for its role.
QString suggestedPath(const QString& referencePath, const QString& samplePath, const QString& suffix)
{
    const auto baseName = [](const QString& path, const QString& role) {
        return path.isEmpty() ? role : QFileInfo(path).completeBaseName();
    };
    const QString folder = samplePath.isEmpty() ? QDir::homePath() : QFileInfo(samplePath).absolutePath();
    return QDir(folder).filePath(MainWindow::tr("%1 vs %2")
                                     .arg(baseName(referencePath, MainWindow::tr("Reference")),
                                          baseName(samplePath, MainWindow::tr("Sample"))) +
                                 suffix);
}

QString suggestedReportPath(const ComparisonReport& report)
{
    return suggestedPath(report.reference.path, report.sample.path, QStringLiteral(".pdf"));
}

// The file's extension names the format; the filter chosen decides for any other.
AppDelegate::TableFormat formatOfTable(const MainWindow::TableTarget& target)
{
    const QString suffix = QFileInfo(target.path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return AppDelegate::TableFormat::Csv;
    if (suffix == QLatin1String("txt") || suffix == QLatin1String("cgats") || suffix == QLatin1String("it8"))
        return AppDelegate::TableFormat::Cgats;
    return target.filterFormat;
}

// Why the text could not replace the file, or none. The documents shown are
// never overwritten.
std::optional<QString> writeTable(const QString& path, const QString& text, const QStringList& inputs)
{
    auto opened = OutputFile::open(path, inputs);
    if (const auto* refusal = std::get_if<QString>(&opened))
        return *refusal;
    OutputFile& file = *std::get<std::unique_ptr<OutputFile>>(opened);
    const QByteArray bytes = text.toUtf8();
    if (file.device().write(bytes) != bytes.size())
        return file.device().errorString();
    return file.commit();
}

} // namespace

void MainWindow::exportTable(AppDelegate& controller)
{
    if (!table || !controller.samplePatchComparison())
        return;
    const QString reference = controller.documentPath(ui->dragView1);
    const QString sample = controller.documentPath(ui->dragView2);
    const TableTarget target = chooseTablePath(suggestedPath(reference, sample, QStringLiteral(".csv")));
    if (target.path.isEmpty())
        return;
    const QString text = controller.tableText(formatOfTable(target), table->shownRows(), QDateTime::currentDateTime());
    QStringList inputs;
    for (const QString& input : {reference, sample})
        if (!input.isEmpty())
            inputs << input;
    if (const std::optional<QString> failure = writeTable(target.path, text, inputs))
        Feedback::current().runAlert(tr("The table “%1” cannot be written.").arg(QFileInfo(target.path).fileName()),
                                     tr("cannot write the table to %1: %2").arg(target.path, *failure), {}, tr("Ok"));
}

void MainWindow::exportReport(AppDelegate& controller)
{
    if (reportExport->running())
        return;
    if (!controller.comparesTwoDocuments())
        return;
    ReportDetailsDialog details(controller.rememberedReportDetails(), this);
    if (!askReportDetails(details))
        return;
    std::optional<ComparisonReport> report = controller.comparisonReport(QDateTime::currentDateTime(), details.language());
    if (!report)
        return;
    report->details = details.details();
    controller.rememberReportDetails(report->details);
    const QString path = chooseReportPath(suggestedReportPath(*report));
    if (path.isEmpty())
        return;
    reportExport->start(std::move(*report), path);
}

bool MainWindow::exportingReport() const { return reportExport->running(); }

// Each swatch's documents under its name, the latest first.
void MainWindow::fillRecentMenu(QMenu& menu, const AppDelegate& controller)
{
    menu.clear();
    bool any = false;
    for (BkgndColorView* swatch : {ui->dragView1, ui->dragView2}) {
        const QStringList paths = controller.recentDocuments(swatch);
        if (paths.isEmpty())
            continue;
        menu.addSection(swatch == ui->dragView1 ? tr("Reference") : tr("Sample"));
        for (const QString& path : paths) {
            QAction* item = menu.addAction(QString(QFileInfo(path).fileName()).replace(QLatin1Char('&'), QLatin1String("&&")),
                                           this, [swatch, path] { swatch->takeDocumentAtPath(path); });
            item->setToolTip(path);
            any = true;
        }
    }
    menu.menuAction()->setEnabled(any);
}

#include "app/MainWindow.h"

#include "app/AppDelegate.h"
#include "views/BkgndColorView.h"

#include "ui_MainWindow.h"

#include "app/OnDemandParts.h"
#include "app/PreferencesDialog.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include <iterator>

MainWindow::MainWindow(AppDelegate& controller, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    connectOutlets(controller);
    buildMenus(controller);
}

MainWindow::~MainWindow() = default;

BkgndColorView* MainWindow::dragView1() const { return ui->dragView1; }
BkgndColorView* MainWindow::dragView2() const { return ui->dragView2; }
QLineEdit* MainWindow::delta_E_tf() const { return ui->delta_E_tf; }
QLineEdit* MainWindow::delta_L_tf() const { return ui->delta_L_tf; }
QLineEdit* MainWindow::delta_C_tf() const { return ui->delta_C_tf; }
QLineEdit* MainWindow::delta_H_tf() const { return ui->delta_H_tf; }

void MainWindow::openDocuments(const QStringList& paths) const
{
    BkgndColorView* const swatches[] = {ui->dragView1, ui->dragView2};
    for (qsizetype i = 0; i < paths.size() && i < qsizetype(std::size(swatches)); ++i)
        swatches[i]->takeDocumentAtPath(paths[i]);
}

// The form cannot reach the controller, which lives outside it.
void MainWindow::connectOutlets(AppDelegate& controller)
{
    controller.setWindow(this);
    controller.setDragView1(ui->dragView1);
    controller.setDragView2(ui->dragView2);
    controller.setDelta_E_tf(ui->delta_E_tf);
    controller.setDelta_L_tf(ui->delta_L_tf);
    controller.setDelta_C_tf(ui->delta_C_tf);
    controller.setDelta_H_tf(ui->delta_H_tf);
    ui->dragView1->setDelegate(&controller);
    ui->dragView2->setDelegate(&controller);
}

void MainWindow::buildMenus(AppDelegate& controller)
{
    QMenu* application = menuBar()->addMenu(tr("Labmatch"));
    application->addAction(tr("About Labmatch"), this, [this] {
        QMessageBox::about(this, tr("About Labmatch"),
                           tr("Labmatch %1\n\nCompares the CIELAB colours of two CxF measurements by CMC(2:1).")
                               .arg(QCoreApplication::applicationVersion()));
    });
    application->addSeparator();
    // Qt knows no preferences key off the Mac; Ctrl+, is the desktops' custom.
    application->addAction(tr("Preferences…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), this, [this] {
        auto* dialog = new PreferencesDialog(UserDefaults::standardUserDefaults(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    application->addSeparator();
    application->addAction(tr("Quit"), QKeySequence::Quit, qApp, &QCoreApplication::quit);

    QMenu* windows = menuBar()->addMenu(tr("Window"));
    // Made on first request: building the plots would otherwise delay the
    // window's first paint for a chart most sessions never open.
    // Without a parent, the chart is a window of its own that keeps the
    // application running when the main window closes first.
    windows->addAction(tr("Spectral Chart"), this, [this, &controller] {
        if (!chart)
            chart.reset(makeSpectralChart(controller, nullptr));
        if (!chart)
            return;
        chart->show();
        chart->raise();
    });
}

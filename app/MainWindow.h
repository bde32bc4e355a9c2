// The main window: the reference and the sample swatch side by side, the four
// result fields below them, wired to the controller as soon as it is built.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include <memory>

class AppDelegate;
class BkgndColorView;
class QLineEdit;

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
    QLineEdit* delta_H_tf() const;

    // The first document goes to the reference swatch, the second to the
    // sample, each as if dropped there; further ones are ignored.
    void openDocuments(const QStringList& paths) const;

private:
    void connectOutlets(AppDelegate& controller);
    // The application menu (About, Preferences…, Quit; the update command is
    // inserted at launch) and a Window menu that shows the chart.
    void buildMenus(AppDelegate& controller);

    std::unique_ptr<Ui::MainWindow> ui;
    std::unique_ptr<QWidget> chart;
};

#include "platform/gui/Feedback.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

class DesktopFeedback final : public Feedback {
public:
    void beep() override { QApplication::beep(); }

    void runAlert(const QString& title, const QString& message, const QString& subject,
                  const QString& button) override
    {
        QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), title, QMessageBox::NoButton,
                        QApplication::activeWindow());
        describe(box, message, subject);
        box.addButton(button, QMessageBox::AcceptRole);
        box.exec();
    }

    bool runAlertOffering(const QString& title, const QString& message, const QString& subject,
                          const QString& button, const QString& remedy) override
    {
        QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), title, QMessageBox::NoButton,
                        QApplication::activeWindow());
        describe(box, message, subject);
        QPushButton* dismiss = box.addButton(button, QMessageBox::RejectRole);
        QPushButton* chosen = box.addButton(remedy, QMessageBox::AcceptRole);
        box.setDefaultButton(dismiss); // Return does not change a preference unasked
        box.setEscapeButton(dismiss);
        box.exec();
        return box.clickedButton() == chosen;
    }

private:
    // The title is the alert's headline, as desktop alerts show it; the
    // window is named after the program.
    static void describe(QMessageBox& box, const QString& message, const QString& subject)
    {
        box.setInformativeText(subject.isEmpty() ? message : message + QStringLiteral("\n\n") + subject);
    }
};

Feedback* gReplacement = nullptr;

} // namespace

Feedback& Feedback::current()
{
    static DesktopFeedback desktop;
    return gReplacement ? *gReplacement : desktop;
}

void Feedback::setCurrent(Feedback* replacement) { gReplacement = replacement; }

#include "platform/gui/Feedback.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class DesktopFeedback final : public Feedback {
public:
    void beep() override { QApplication::beep(); }

    void runAlert(const QString& title, const QString& message, const QString& subject,
                  const QString& button) override
    {
        // The title is the alert's headline, as desktop alerts show it; the
        // window is named after the program.
        QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), title, QMessageBox::NoButton,
                        QApplication::activeWindow());
        box.setInformativeText(subject.isEmpty() ? message : message + QStringLiteral("\n\n") + subject);
        box.addButton(button, QMessageBox::AcceptRole);
        box.exec();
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

// For measuring start-up: when LABMATCH_QUIT_AFTER_FIRST_PAINT is set, the
// program quits as soon as the given window has painted for the first time.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

class StartupProbe : public QObject {
public:
    static void watch(QWidget& window)
    {
        if (qEnvironmentVariableIsSet("LABMATCH_QUIT_AFTER_FIRST_PAINT"))
            window.installEventFilter(new StartupProbe(&window));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint has been delivered, not during it.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return false;
    }

private:
    using QObject::QObject;
};

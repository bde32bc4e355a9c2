// What the window tests share: a swatch that records what it is told,
// feedback that records instead of beeping, menus found by their text, and
// readings waited for.
#pragma once

#include "platform/gui/Feedback.h"
#include "tests/LogCapture.h"
#include "tests/support/CommandRun.h"
#include "tests/support/Fixtures.h"
#include "views/SwatchDelegate.h"
#include "window/AppDelegate.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>

#include <vector>

class RecordingSwatch : public LabColorReceiver {
public:
    void setLabColor(ColorTuple lab, IlluminantObserver white) override
    {
        colors.push_back(lab);
        whites.push_back(white);
    }
    void setSwatchLabel(const QString& label) override { labels << label; }
    void setLoading(bool loading) override { loadings.push_back(loading); }
    std::vector<ColorTuple> colors;
    std::vector<IlluminantObserver> whites;
    std::vector<bool> loadings;
    QStringList labels;
};

struct Alert {
    QString title, message, subject, button;
    QString remedy = {}; // the second button's, empty for an alert of one
};

class RecordingFeedback : public Feedback {
public:
    RecordingFeedback() { Feedback::setCurrent(this); }
    ~RecordingFeedback() override { Feedback::setCurrent(nullptr); }
    void beep() override { events << QStringLiteral("beep"); }
    void runAlert(const QString& title, const QString& message, const QString& subject,
                  const QString& button) override
    {
        events << QStringLiteral("alert");
        alerts.push_back({title, message, subject, button});
    }
    // Chooses the remedy when told to.
    bool runAlertOffering(const QString& title, const QString& message, const QString& subject, const QString& button,
                          const QString& remedy) override
    {
        events << QStringLiteral("alert");
        alerts.push_back({title, message, subject, button, remedy});
        return chooseRemedy;
    }
    bool chooseRemedy = false;
    QStringList events;
    std::vector<Alert> alerts;
};


// A text as the user reads it, without the mnemonic's mark.
inline QString readText(const QString& text) { return QString(text).remove(QLatin1Char('&')); }

// The action of the menu (or of the menu bar, for none) that reads so.
inline QAction* actionReading(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions)
        if (readText(action->text()) == text)
            return action;
    return nullptr;
}

inline QMenu* menuTitled(QMainWindow& window, const QString& title)
{
    QAction* action = actionReading(window.menuBar()->actions(), title);
    return action ? action->menu() : nullptr;
}

// Documents are read on a worker thread: runs the events until every reading
// has been reported. The deadline only keeps a broken reading from hanging the run.
inline void waitUntilLoaded(const AppDelegate& controller)
{
    const QDeadlineTimer deadline(60000);
    while (controller.loading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

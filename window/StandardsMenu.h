// The window's Standards menu: a stored standard as the reference, the
// reference saved as a standard, the comparison shown recorded as a trial,
// and a standard's trend. The database (the preference `database`, else the
// default file) is opened on the menu's first use, never before the window's
// first paint; what cannot be read or written is told in an alert.
#pragma once

#include "standards/Database.h"
#include "window/StandardsDialogs.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AppDelegate;
class QAction;
class QMainWindow;
class QMenu;
class TrendView;

class StandardsMenu : public QObject {
    Q_OBJECT
public:
    // Fills the menu; the controller and the window must outlive it.
    StandardsMenu(QMenu& menu, AppDelegate& controller, QMainWindow& window);

    // The dialogs, run modally, unless replaced.
    using StandardChooser = std::function<std::optional<QString>(const QList<Standard>& standards, const QString& title)>;
    void setStandardChooser(StandardChooser chooser) { chooseStandard_ = std::move(chooser); }
    using NewStandardAsker = std::function<std::optional<NewStandard>(const QString& suggestedName, float tolerance)>;
    void setNewStandardAsker(NewStandardAsker asker) { askNewStandard_ = std::move(asker); }
    using TrialDetailsAsker = std::function<std::optional<TrialDetails>(const QString& rememberedOperator)>;
    void setTrialDetailsAsker(TrialDetailsAsker asker) { askTrialDetails_ = std::move(asker); }

    // Standards › Use Standard as Reference…
    void useStandardAsReference();
    // Standards › Save Reference as Standard…: a name that is taken is
    // replaced only when the user confirms it; the old version keeps its trials.
    void saveReferenceAsStandard();
    // Standards › Record Trial…: the comparison shown under the standard's
    // choices, told in the status line.
    void recordTrial();
    // Standards › Trend…: the chosen standard's trend view, raised when open.
    void openTrend();

    QAction* useAction() const { return use_; }
    QAction* saveAction() const { return save_; }
    QAction* recordAction() const { return record_; }
    QAction* trendAction() const { return trend_; }
    // The trend views open now.
    QList<TrendView*> trendViews() const;

private:
    // The database, opened on first use; none, told in an alert, when it cannot be.
    std::shared_ptr<Database> database();
    // The stored standards, by name; none, told, when there are none or they cannot be read.
    std::optional<QList<Standard>> listedStandards();
    // Tells the status line.
    void say(const QString& text);
    // Tells an alert of why the standards could not be used.
    void alert(const QString& title, const QString& failure);
    void updateActions();

    AppDelegate& controller_;
    QMainWindow& window_;
    QAction* use_;
    QAction* save_;
    QAction* record_;
    QAction* trend_;
    StandardChooser chooseStandard_;
    NewStandardAsker askNewStandard_;
    TrialDetailsAsker askTrialDetails_;
    std::shared_ptr<Database> database_;
    QList<QPointer<TrendView>> trends_;
};

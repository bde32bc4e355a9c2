#include "window/StandardsMenu.h"

#include "comparison/PreferenceDefaults.h"
#include "documents/NumberText.h"
#include "platform/UserDefaults.h"
#include "platform/gui/Feedback.h"
#include "standards/StandardsStore.h"
#include "window/AppDelegate.h"
#include "window/TrendView.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QtDebug>

#include <algorithm>

namespace {

// The value, or none with the message kept.
template <typename T>
std::optional<T> valueOf(Stored<T> stored, QString& failure)
{
    if (auto* message = std::get_if<QString>(&stored)) {
        failure = *message;
        return std::nullopt;
    }
    return std::get<T>(std::move(stored));
}

} // namespace

StandardsMenu::StandardsMenu(QMenu& menu, AppDelegate& controller, QMainWindow& window)
    : QObject(&window), controller_(controller), window_(window)
{
    use_ = menu.addAction(tr("&Use Standard as Reference…"), this, &StandardsMenu::useStandardAsReference);
    save_ = menu.addAction(tr("&Save Reference as Standard…"), this, &StandardsMenu::saveReferenceAsStandard);
    menu.addSeparator();
    record_ = menu.addAction(tr("&Record Trial…"), this, &StandardsMenu::recordTrial);
    trend_ = menu.addAction(tr("&Trend…"), this, &StandardsMenu::openTrend);
    chooseStandard_ = [this](const QList<Standard>& standards, const QString& title) {
        return chooseStandard(standards, title, &window_);
    };
    askNewStandard_ = [this](const QString& name, float tolerance) { return askNewStandard(name, tolerance, &window_); };
    askTrialDetails_ = [this](const QString& remembered) { return askTrialDetails(remembered, &window_); };
    connect(&controller, &AppDelegate::shownChanged, this, &StandardsMenu::updateActions);
    connect(&controller, &AppDelegate::standardInUseChanged, this, &StandardsMenu::updateActions);
    updateActions();
}

void StandardsMenu::updateActions()
{
    save_->setEnabled(controller_.showsDocument(controller_.dragView1()));
    record_->setEnabled(controller_.standardInUse() && controller_.showsDocument(controller_.dragView2()));
}

QList<TrendView*> StandardsMenu::trendViews() const
{
    QList<TrendView*> views;
    for (const QPointer<TrendView>& view : trends_)
        if (view)
            views << view;
    return views;
}

void StandardsMenu::say(const QString& text) { window_.statusBar()->showMessage(text); }

void StandardsMenu::alert(const QString& title, const QString& failure)
{
    Feedback::current().runAlert(title, failure, {}, tr("Ok"));
}

std::shared_ptr<Database> StandardsMenu::database()
{
    if (database_)
        return database_;
    auto opened = Database::open(controller_.userDefaults().objectForKey(PrefKey_database).toString());
    if (const auto* failure = std::get_if<QString>(&opened)) {
        qWarning().noquote() << *failure;
        alert(tr("The standards cannot be opened."), *failure);
        return nullptr;
    }
    database_ = std::move(std::get<std::unique_ptr<Database>>(opened));
    return database_;
}

std::optional<QList<Standard>> StandardsMenu::listedStandards()
{
    const std::shared_ptr<Database> database = this->database();
    if (!database)
        return std::nullopt;
    QString failure;
    std::optional<QList<Standard>> standards = valueOf(StandardsStore(*database).standards(), failure);
    if (!standards)
        alert(tr("The standards cannot be read."), failure);
    else if (standards->isEmpty())
        alert(tr("There is no standard yet."),
              tr("Save a reference as a standard first: Standards › Save Reference as Standard…"));
    else
        return standards;
    return std::nullopt;
}

namespace {

std::optional<Standard> named(const QList<Standard>& standards, const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    const auto found =
        std::find_if(standards.begin(), standards.end(), [&](const Standard& standard) { return standard.name == *name; });
    return found == standards.end() ? std::nullopt : std::optional<Standard>(*found);
}

} // namespace

void StandardsMenu::useStandardAsReference()
{
    const std::optional<QList<Standard>> standards = listedStandards();
    if (!standards)
        return;
    if (const std::optional<Standard> chosen = named(*standards, chooseStandard_(*standards, tr("Use Standard as Reference")))) {
        controller_.useStandard(*chosen);
        say(tr("The reference is the standard “%1”, judged by its tolerance of %2.")
                .arg(chosen->name, QLocale().toString(chosen->choices.tolerance)));
    }
}

void StandardsMenu::saveReferenceAsStandard()
{
    const std::optional<Standard>& inUse = controller_.standardInUse();
    const QString path = controller_.documentPath(controller_.dragView1());
    const QString suggested = inUse ? inUse->name : QFileInfo(path).completeBaseName();
    const std::optional<NewStandard> asked = askNewStandard_(suggested, controller_.tolerance());
    if (!asked || asked->name.trimmed().isEmpty())
        return;
    std::optional<Standard> standard = controller_.referenceAsStandard(asked->name.trimmed(), asked->tolerance);
    const std::shared_ptr<Database> database = this->database();
    if (!standard || !database)
        return;
    const QString title = tr("The standard “%1” cannot be saved.").arg(standard->name);
    StandardsStore store(*database);
    QString failure;
    const std::optional<std::optional<Standard>> existing = valueOf(store.standard(standard->name), failure);
    if (!existing)
        return alert(title, failure);
    auto existingMode = StandardsStore::Existing::Refuse;
    if (*existing) {
        if (!Feedback::current().runAlertOffering(
                tr("A standard “%1” exists already.").arg(standard->name),
                tr("Replacing it makes this reference its current version; its trials stay, linked to the version "
                   "they were judged by."),
                {}, tr("Cancel"), tr("Replace")))
            return;
        existingMode = StandardsStore::Existing::Replace;
    }
    const std::optional<Standard> stored = valueOf(store.addStandard(*std::move(standard), existingMode), failure);
    if (!stored)
        return alert(title, failure);
    say(tr("The standard “%1” is saved: %n patch(es), tolerance %2.", "", int(stored->patches.size()))
            .arg(stored->name, QLocale().toString(stored->choices.tolerance)));
}

void StandardsMenu::recordTrial()
{
    const std::optional<Standard>& standard = controller_.standardInUse();
    if (!standard || !controller_.showsDocument(controller_.dragView2()))
        return;
    UserDefaults& defaults = controller_.userDefaults();
    const std::optional<TrialDetails> details = askTrialDetails_(defaults.objectForKey(PrefKey_trial_operator).toString());
    if (!details)
        return;
    if (const std::optional<QString> failure = defaults.setObject(details->operatorName, PrefKey_trial_operator))
        qWarning().noquote() << *failure; // only the next offer is lost
    std::optional<Trial> trial = controller_.trialOfShownComparison(QDateTime::currentDateTimeUtc());
    const std::shared_ptr<Database> database = this->database();
    if (!trial || !database)
        return;
    const QString title = tr("The trial cannot be recorded.");
    if (database->readOnly())
        return alert(title, tr("%1: the database is read-only").arg(database->where()));
    trial->operatorName = details->operatorName;
    trial->note = details->note;
    QString failure;
    const std::optional<QList<qint64>> ids = valueOf(StandardsStore(*database).recordTrials({*trial}), failure);
    if (!ids)
        return alert(title, failure);
    const TrialRow& row = trial->row;
    say((row.passes ? tr("Trial %1 of “%2” recorded: PASS, mean ΔE %3, largest %4.")
                    : tr("Trial %1 of “%2” recorded: FAIL, mean ΔE %3, largest %4."))
            .arg(ids->value(0))
            .arg(standard->name, localeFixedText(row.meanDeltaE, 2), localeFixedText(row.largestDeltaE, 2)));
    for (TrendView* view : trendViews())
        if (view->standardName() == standard->name)
            view->refresh();
}

void StandardsMenu::openTrend()
{
    const std::optional<QList<Standard>> standards = listedStandards();
    if (!standards)
        return;
    const std::optional<Standard> chosen = named(*standards, chooseStandard_(*standards, tr("Trend")));
    if (!chosen)
        return;
    for (TrendView* view : trendViews())
        if (view->standardName() == chosen->name) {
            view->show();
            view->raise();
            view->activateWindow();
            return;
        }
    auto* view = new TrendView(database_, *chosen, &window_);
    view->setAttribute(Qt::WA_DeleteOnClose);
    trends_.removeAll(nullptr);
    trends_ << view;
    view->show();
}

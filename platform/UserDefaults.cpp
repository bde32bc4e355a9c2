#include "platform/UserDefaults.h"

#include "platform/PreferencesStore.h"
#include "platform/XdgBaseDirectories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

QString standardStorePath()
{
    return XdgBaseDirectories::configHome() + QStringLiteral("/labmatch/labmatch.ini");
}

// A value as a finite 32-bit float, read locale-independently, or none.
std::optional<float> finiteFloat(const QVariant& value)
{
    bool ok = false;
    const float number = static_cast<float>(value.toString().toDouble(&ok));
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Values read back from the file are text; compare what they say.
bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.isValid() == b.isValid() && a.toString() == b.toString();
}

} // namespace

UserDefaults& UserDefaults::standardUserDefaults()
{
    static UserDefaults defaults(standardStorePath());
    return defaults;
}

UserDefaults::UserDefaults(const QString& iniFile, QObject* parent) : QObject(parent), path_(iniFile)
{
    reload();
}

UserDefaults::~UserDefaults() = default;

// Every writer saves by renaming a new file over the old one, which ends a
// watch on the file itself: the folder is watched instead, and the link
// target's folder where the store is a link. Only once someone observes: a
// process that merely reads (the command line) would pay for the watch on
// exit, when the kernel tears it down.
void UserDefaults::watchStore()
{
    if (!watcher_.directories().isEmpty())
        return;
    const QFileInfo store(path_);
    QDir().mkpath(store.absolutePath());
    watcher_.addPath(store.absolutePath());
    const QString target = store.canonicalFilePath();
    if (!target.isEmpty() && QFileInfo(target).absolutePath() != store.absolutePath())
        watcher_.addPath(QFileInfo(target).absolutePath());
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &UserDefaults::reloadAfterOutsideChange);
}

void UserDefaults::reload()
{
    StoreReading reading = readPreferencesFile(path_);
    stored_ = std::move(reading.values);
    if (reading.problem != readProblem_ && !reading.problem.isEmpty())
        qWarning().noquote() << QCoreApplication::translate("UserDefaults", "labmatch: %1; the defaults are used")
                                    .arg(reading.problem);
    readProblem_ = reading.problem;
}

void UserDefaults::reloadAfterOutsideChange()
{
    reload();
    for (const QString& key : lastSeen_.keys())
        notifyIfChanged(key, lastSeen_.value(key));
}

QString UserDefaults::filePath() const { return path_; }

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        registered_.insert(it.key(), it.value());
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    const auto found = stored_.constFind(key);
    return found != stored_.cend() ? *found : registered_.value(key);
}

float UserDefaults::floatForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (!value.isValid())
        return 0.0f;
    if (const auto number = finiteFloat(value))
        return *number;
    const float fallback = finiteFloat(registered_.value(key)).value_or(0.0f);
    if (!warnedNotANumber_.contains(key)) {
        warnedNotANumber_.insert(key);
        qWarning().noquote() << QCoreApplication::translate("UserDefaults",
                                                            "labmatch: the stored %1 “%2” is not a finite number; %3 is used")
                                    .arg(key, value.toString())
                                    .arg(fallback);
    }
    return fallback;
}

std::optional<QString> UserDefaults::change(const QString& key, const std::optional<QVariant>& value)
{
    const QVariant before = objectForKey(key);
    const std::optional<QString> failure = changePreferencesFile(path_, key, value);
    reload(); // what was saved, or what is there when nothing could be
    notifyIfChanged(key, before);
    return failure;
}

std::optional<QString> UserDefaults::setObject(const QVariant& value, const QString& key) { return change(key, value); }

std::optional<QString> UserDefaults::setFloat(float value, const QString& key) { return change(key, QVariant(value)); }

std::optional<QString> UserDefaults::removeObjectForKey(const QString& key) { return change(key, std::nullopt); }

void UserDefaults::addObserver(KeyValueObserver* observer, const QString& keyPath, unsigned options, void* context)
{
    watchStore();
    observations_.push_back({observer, keyPath, options, context});
    lastSeen_.insert(keyPath, objectForKey(keyPath));
}

void UserDefaults::removeObserver(KeyValueObserver* observer, const QString& keyPath)
{
    // One registration at a time, the latest first.
    const auto latest = std::find_if(observations_.rbegin(), observations_.rend(), [&](const Observation& o) {
        return o.observer == observer && o.keyPath == keyPath;
    });
    if (latest != observations_.rend())
        observations_.erase(std::next(latest).base());
    const bool stillObserved = std::any_of(observations_.begin(), observations_.end(),
                                           [&](const Observation& o) { return o.keyPath == keyPath; });
    if (!stillObserved)
        lastSeen_.remove(keyPath);
}

void UserDefaults::notifyIfChanged(const QString& key, const QVariant& before)
{
    const QVariant after = objectForKey(key);
    if (sameValue(before, after))
        return;
    if (lastSeen_.contains(key))
        lastSeen_.insert(key, after);
    // An observer may stop observing while it is told.
    const std::vector<Observation> observations = observations_;
    for (const Observation& o : observations) {
        if (o.keyPath != key)
            continue;
        QVariantMap change;
        if (o.options & kKeyValueObservingOptionNew)
            change.insert(kKeyValueChangeNewKey, after);
        if (o.options & kKeyValueObservingOptionOld)
            change.insert(kKeyValueChangeOldKey, before);
        o.observer->observeValueForKeyPath(key, this, change, o.context);
    }
}

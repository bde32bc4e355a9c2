#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString standardStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/labmatch/labmatch.ini");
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

UserDefaults::UserDefaults(const QString& iniFile, QObject* parent)
    : QObject(parent), stored_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults() = default;

// QSettings saves by writing a new file and renaming it over the old one, which
// ends a watch on the file itself: the folder is watched instead. Only once
// someone observes: a process that merely reads (the command line) would pay
// for the watch on exit, when the kernel tears it down.
void UserDefaults::watchStore()
{
    if (!watcher_.directories().isEmpty())
        return;
    const QString folder = QFileInfo(filePath()).absolutePath();
    QDir().mkpath(folder);
    watcher_.addPath(folder);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &UserDefaults::reloadAfterOutsideChange);
}

void UserDefaults::reloadAfterOutsideChange()
{
    stored_->sync();
    for (const QString& key : lastSeen_.keys())
        notifyIfChanged(key, lastSeen_.value(key));
}

QString UserDefaults::filePath() const { return stored_->fileName(); }

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        registered_.insert(it.key(), it.value());
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    return stored_->contains(key) ? stored_->value(key) : registered_.value(key);
}

float UserDefaults::floatForKey(const QString& key) const
{
    bool ok = false;
    const float value = objectForKey(key).toFloat(&ok);
    return ok ? value : 0.0f;
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    const QVariant before = objectForKey(key);
    stored_->setValue(key, value);
    stored_->sync();
    notifyIfChanged(key, before);
}

void UserDefaults::setFloat(float value, const QString& key) { setObject(QVariant(value), key); }

void UserDefaults::removeObjectForKey(const QString& key)
{
    const QVariant before = objectForKey(key);
    stored_->remove(key);
    stored_->sync();
    notifyIfChanged(key, before);
}

void UserDefaults::addObserver(KeyValueObserver* observer, const QString& keyPath, unsigned options, void* context)
{
    watchStore();
    observations_.push_back({observer, keyPath, options, context});
    lastSeen_.insert(keyPath, objectForKey(keyPath));
}

void UserDefaults::removeObserver(KeyValueObserver* observer, const QString& keyPath)
{
    std::erase_if(observations_, [&](const Observation& o) { return o.observer == observer && o.keyPath == keyPath; });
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

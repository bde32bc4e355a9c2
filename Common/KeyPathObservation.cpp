#include "Common/KeyPathObservation.h"

#include "Common/CollectionExtras.h"
#include "Common/KeyValueCoding.h"
#include "Common/ObjectExtras.h"
#include "platform/UserDefaults.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// One observer's observation of one key path, a child of the observed object.
class KeyPathObservation : public QObject {
    Q_OBJECT
public:
    KeyPathObservation(QObject* observed, KeyValueObserver* observer, const QString& keyPath, unsigned options,
                       void* context)
        : QObject(observed), observer_(observer), keyPath_(keyPath), keys_(keyPath.split(QLatin1Char('.'))),
          options_(options), context_(context), last_(KPExtras::valueForKeyPath(observed, keyPath))
    {
        followPath();
    }

    bool isOf(const KeyValueObserver* observer, const QString& keyPath) const
    {
        return observer == observer_ && keyPath == keyPath_;
    }

private slots:
    void stepChanged()
    {
        followPath();
        const QVariant now = KPExtras::valueForKeyPath(parent(), keyPath_);
        QVariantMap change;
        if (options_ & kKeyValueObservingOptionOld)
            change.insert(kKeyValueChangeOldKey, last_);
        if (options_ & kKeyValueObservingOptionNew)
            change.insert(kKeyValueChangeNewKey, now);
        last_ = now;
        observer_->observeValueForKeyPath(keyPath_, parent(), change, context_);
    }

private:
    // Watches each step's property on the object the path now passes through.
    void followPath()
    {
        for (const QMetaObject::Connection& connection : connections_)
            disconnect(connection);
        connections_.clear();
        static const QMetaMethod changed =
            staticMetaObject.method(staticMetaObject.indexOfSlot("stepChanged()"));
        QObject* step = parent();
        for (qsizetype i = 0; step && i < keys_.size(); ++i) {
            const QByteArray key = keys_.at(i).toUtf8();
            const QMetaObject& type = *step->metaObject();
            const int index = type.indexOfProperty(key.constData());
            if (index < 0)
                return;
            const QMetaProperty property = type.property(index);
            if (property.hasNotifySignal())
                connections_.push_back(connect(step, property.notifySignal(), this, changed));
            step = objectIn(step->property(key.constData()));
        }
    }

    KeyValueObserver* observer_;
    QString keyPath_;
    QStringList keys_;
    unsigned options_;
    void* context_;
    QVariant last_;
    std::vector<QMetaObject::Connection> connections_;
};

void addObserverForKeyPath(QObject* receiver, KeyValueObserver* observer, const QString& keyPath, unsigned options,
                           void* context)
{
    if (auto* defaults = qobject_cast<UserDefaults*>(receiver))
        defaults->addObserver(observer, keyPath, options, context);
    else if (receiver)
        new KeyPathObservation(receiver, observer, keyPath, options, context); // owned by the receiver
}

void removeObserverForKeyPath(QObject* receiver, KeyValueObserver* observer, const QString& keyPath)
{
    if (auto* defaults = qobject_cast<UserDefaults*>(receiver)) {
        defaults->removeObserver(observer, keyPath);
        return;
    }
    if (!receiver)
        return;
    // One registration at a time, the latest first, as they were added.
    const QList<KeyPathObservation*> observations =
        receiver->findChildren<KeyPathObservation*>(Qt::FindDirectChildrenOnly);
    const auto latest = std::find_if(observations.crbegin(), observations.crend(),
                                     [&](const KeyPathObservation* o) { return o->isOf(observer, keyPath); });
    if (latest != observations.crend())
        delete *latest;
}

constexpr unsigned kNewAndOld = kKeyValueObservingOptionNew | kKeyValueObservingOptionOld;

} // namespace

namespace KPExtras {

void addObserver(QObject* receiver, KeyValueObserver* observer, const QVariant& keyPaths, unsigned options,
                 void* context)
{
    for (const QVariant& keyPath : enumeratedElements(keyPaths))
        addObserverForKeyPath(receiver, observer, keyPath.toString(), options, context);
}

void removeObserver(QObject* receiver, KeyValueObserver* observer, const QVariant& keyPaths)
{
    for (const QVariant& keyPath : enumeratedElements(keyPaths))
        removeObserverForKeyPath(receiver, observer, keyPath.toString());
}

void registerObservedObjectsAndKeyPaths(KeyValueObserver* receiver)
{
    const std::optional<QList<ObservedKeyPaths>> table = receiver->objectsAndKeyPathsToObserve();
    if (!table)
        return;
    for (const ObservedKeyPaths& entry : *table) {
        for (const QString& keyPath : entry.keyPaths)
            addObserverForKeyPath(entry.object, receiver, keyPath, kNewAndOld, nullptr);
    }
}

void unregisterObservedObjectsAndKeyPaths(KeyValueObserver* receiver)
{
    const std::optional<QList<ObservedKeyPaths>> table = receiver->objectsAndKeyPathsToObserve();
    if (!table)
        return;
    for (const ObservedKeyPaths& entry : *table) {
        for (const QString& keyPath : entry.keyPaths)
            removeObserverForKeyPath(entry.object, receiver, keyPath);
    }
}

} // namespace KPExtras

#include "KeyPathObservation.moc"

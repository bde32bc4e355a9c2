// Observing preferences by key: the receiver hears of every change of each key
// of a collection in the shared user defaults, with the old and the new value.
#pragma once

#include <QVariantMap>

class KeyValueObserver;

namespace KPExtras {

// For each key of the dictionary: key path = the key, options new and old,
// context = the shared user defaults (which is also the object the change
// notification names).
void registerObservedUserDefaults(KeyValueObserver* receiver, const QVariantMap& keys);
// Must be given the keys that were registered.
void unregisterObservedUserDefaults(KeyValueObserver* receiver, const QVariantMap& keys);

} // namespace KPExtras

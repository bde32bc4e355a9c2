// Observing preferences by key: the receiver hears of every change of each key
// of a collection in the shared user defaults, with the old and the new value.
// The collection is any that enumerates: a map gives its keys, a list or a
// set its elements.
#pragma once

#include <QVariant>

class KeyValueObserver;

namespace KPExtras {

// For each key: key path = the key, options new and old,
// context = the shared user defaults (which is also the object the change
// notification names).
void registerObservedUserDefaults(KeyValueObserver* receiver, const QVariant& keys);
// Must be given the keys that were registered.
void unregisterObservedUserDefaults(KeyValueObserver* receiver, const QVariant& keys);

} // namespace KPExtras

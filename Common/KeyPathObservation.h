// Observation of QObject properties by key path, through the properties'
// notify signals. Along a path "a.b" the observation follows whatever object
// a holds: replacing it notifies, and the replaced object's changes no longer
// do. Notify signals carry no old value, so the observation keeps the last
// value it saw to report as the old one. A step whose property has no notify
// signal is not watched. The shared user defaults are observed by key
// through their own mechanism.
#pragma once

#include "platform/KeyValueObserving.h"

#include <QVariant>

class QObject;

namespace KPExtras {

// The observer is registered on the receiver once for each key path of the
// collection (a list's or a set's elements, a map's keys) in its order, each
// time with the options and the context. The receiver owns the observations:
// they end with it at the latest. The observer must be removed before it is
// destroyed.
void addObserver(QObject* receiver, KeyValueObserver* observer, const QVariant& keyPaths, unsigned options,
                 void* context);
// Removes one registration of the observer for each key path, the latest.
void removeObserver(QObject* receiver, KeyValueObserver* observer, const QVariant& keyPaths);

// Registers the receiver for every object and key path of its table (options
// new and old, no context); nothing without a table.
void registerObservedObjectsAndKeyPaths(KeyValueObserver* receiver);
void unregisterObservedObjectsAndKeyPaths(KeyValueObserver* receiver);

} // namespace KPExtras

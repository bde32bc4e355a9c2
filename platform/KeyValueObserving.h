// Observation of a value by key path: the observer is told the old and the new
// value of every change, in a change dictionary with the keys "old" and "new".
#pragma once

#include <QString>
#include <QVariantMap>

class QObject;

inline const QString kKeyValueChangeOldKey = QStringLiteral("old");
inline const QString kKeyValueChangeNewKey = QStringLiteral("new");

enum KeyValueObservingOption : unsigned {
    kKeyValueObservingOptionNew = 0x01,
    kKeyValueObservingOptionOld = 0x02,
};

class KeyValueObserver {
public:
    virtual ~KeyValueObserver() = default;
    virtual void observeValueForKeyPath(const QString& keyPath, QObject* object, const QVariantMap& change,
                                        void* context) = 0;
};

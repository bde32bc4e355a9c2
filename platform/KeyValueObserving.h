// Observation of a value by key path: the observer is told the old and the new
// value of every change, in a change dictionary with the keys "old" and "new".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QObject;

inline const QString kKeyValueChangeOldKey = QStringLiteral("old");
inline const QString kKeyValueChangeNewKey = QStringLiteral("new");

enum KeyValueObservingOption : unsigned {
    kKeyValueObservingOptionNew = 0x01,
    kKeyValueObservingOptionOld = 0x02,
};

// One entry of an observer's table: an object and the key paths on it.
struct ObservedKeyPaths {
    QObject* object = nullptr;
    QStringList keyPaths;
};

class KeyValueObserver {
public:
    virtual ~KeyValueObserver() = default;
    virtual void observeValueForKeyPath(const QString& keyPath, QObject* object, const QVariantMap& change,
                                        void* context) = 0;
    // What the observer watches when it registers all its observations at
    // once; none unless the observer keeps such a table.
    virtual std::optional<QList<ObservedKeyPaths>> objectsAndKeyPathsToObserve() const { return std::nullopt; }
};

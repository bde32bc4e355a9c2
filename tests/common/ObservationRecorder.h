// An observer that keeps every change it hears, and answers the table of
// objects and key paths a test gives it.
#pragma once

#include "platform/KeyValueObserving.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

struct HeardChange {
    QString keyPath;
    QObject* object;
    QVariantMap change;
    void* context;
};

class ObservationRecorder : public KeyValueObserver {
public:
    void observeValueForKeyPath(const QString& keyPath, QObject* object, const QVariantMap& change,
                                void* context) override
    {
        heard.push_back({keyPath, object, change, context});
    }
    std::optional<QList<ObservedKeyPaths>> objectsAndKeyPathsToObserve() const override { return table; }

    std::vector<HeardChange> heard;
    std::optional<QList<ObservedKeyPaths>> table;
};

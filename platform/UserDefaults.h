// The user's preferences: a layer of registered defaults in memory over an INI
// file in the XDG config folder. Registered defaults answer where nothing is
// stored and are never written. Observers hear of every change made through
// this object and of changes another process makes to the file.
#pragma once

#include "platform/KeyValueObserving.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSettings>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

class UserDefaults : public QObject {
    Q_OBJECT
public:
    // The process's defaults, stored in $XDG_CONFIG_HOME/labmatch/labmatch.ini.
    static UserDefaults& standardUserDefaults();

    // Defaults stored in the given INI file (tests, tools).
    explicit UserDefaults(const QString& iniFile, QObject* parent = nullptr);
    ~UserDefaults() override;

    void registerDefaults(const QVariantMap& defaults);
    QVariant objectForKey(const QString& key) const;
    // 0 when the value is absent or not a number.
    float floatForKey(const QString& key) const;
    void setObject(const QVariant& value, const QString& key);
    void setFloat(float value, const QString& key);
    void removeObjectForKey(const QString& key);
    QString filePath() const;

    void addObserver(KeyValueObserver* observer, const QString& keyPath, unsigned options, void* context);
    void removeObserver(KeyValueObserver* observer, const QString& keyPath);

private:
    struct Observation {
        KeyValueObserver* observer;
        QString keyPath;
        unsigned options;
        void* context;
    };

    void watchStore();
    void reloadAfterOutsideChange();
    void notifyIfChanged(const QString& key, const QVariant& before);

    std::unique_ptr<QSettings> stored_;
    QVariantMap registered_;
    std::vector<Observation> observations_;
    QVariantMap lastSeen_; // observed keys' values, to tell another process's changes
    QFileSystemWatcher watcher_;
};

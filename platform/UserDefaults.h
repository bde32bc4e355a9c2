// The user's preferences: a layer of registered defaults in memory over an INI
// file in the XDG config folder (platform/PreferencesStore). Registered
// defaults answer where nothing is stored and are never written. Observers
// hear of every change made through this object and of changes another
// process makes to the file.
#pragma once

#include "platform/KeyValueObserving.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QVariantMap>

#include <optional>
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
    // A stored value that is not a finite number counts as the registered
    // default, with one warning on standard error; 0 without a default.
    float floatForKey(const QString& key) const;
    // Each change returns why it could not be saved (nothing then changes), or none.
    std::optional<QString> setObject(const QVariant& value, const QString& key);
    std::optional<QString> setFloat(float value, const QString& key);
    std::optional<QString> removeObjectForKey(const QString& key);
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
    void reload();
    void reloadAfterOutsideChange();
    std::optional<QString> change(const QString& key, const std::optional<QVariant>& value);
    void notifyIfChanged(const QString& key, const QVariant& before);

    QString path_;
    QVariantMap stored_;
    QString readProblem_; // the last one warned of
    mutable QSet<QString> warnedNotANumber_;
    QVariantMap registered_;
    std::vector<Observation> observations_;
    QVariantMap lastSeen_; // observed keys' values, to tell another process's changes
    QFileSystemWatcher watcher_;
};

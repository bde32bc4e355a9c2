// What the stored preferences choose for a comparison: the formula and the
// illuminant and observer, read the same way by the window and the command line.
#pragma once

#include "comparison/DifferenceFormula.h"
#include "comparison/PreferenceDefaults.h"
#include "comparison/WhiteIndices.h"
#include "color/Reflectance.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QtDebug>

#include <optional>

// The stored value as read, or the registered default when the stored one reads
// as none, with a warning when something was stored.
template <typename T, typename Read>
T storedChoice(const UserDefaults& defaults, const QString& key, Read read)
{
    const QString stored = defaults.objectForKey(key).toString();
    if (const std::optional<T> value = read(stored))
        return *value;
    const QString fallback = registeredPreferenceDefaults().value(key).toString();
    if (!stored.isEmpty())
        qWarning().noquote() << QCoreApplication::translate("ChosenPreferences",
                                                            "labmatch: the stored %1 “%2” is not accepted; %3 is used")
                                    .arg(key, stored, fallback);
    return read(fallback).value_or(T{});
}

DifferenceFormula preferredDifferenceFormula(const UserDefaults& defaults);
IlluminantObserver preferredIlluminantObserver(const UserDefaults& defaults);

// The window's lights: the preference `illuminants` when it names some, its
// first the primary; otherwise the illuminant and observer alone. A stored
// list that does not read is warned of and stands for none.
struct PreferredLights {
    IlluminantObserver primary;
    QList<IlluminantObserver> secondaries;
};
PreferredLights preferredLights(const UserDefaults& defaults);
// The metamerism index's tolerance; none when empty or not a tolerance.
std::optional<float> preferredIndexTolerance(const UserDefaults& defaults);
// The white indices the window's table and report show; none when empty or not read.
QList<WhiteIndex> preferredWhiteIndices(const UserDefaults& defaults);

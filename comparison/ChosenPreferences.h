// What the stored preferences choose for a comparison: the formula and the
// illuminant and observer, read the same way by the window and the command line.
#pragma once

#include "comparison/DifferenceFormula.h"
#include "comparison/PreferenceDefaults.h"
#include "color/Reflectance.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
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

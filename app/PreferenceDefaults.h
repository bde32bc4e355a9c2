// The application's preference keys and the defaults registered for them in
// the standard user defaults, shared by the window and the command line.
#pragma once

#include <QString>
#include <QVariantMap>

extern const QString PrefKey_delta_E_CMC_tolerance; // "delta_E_CMC_tolerance"

// Registers the defaults, once per process, before anything reads the preferences.
void registerPreferenceDefaults();
// What registerPreferenceDefaults registered; empty before it ran.
const QVariantMap& registeredPreferenceDefaults();

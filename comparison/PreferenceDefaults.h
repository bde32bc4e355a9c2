// The application's preference keys and the defaults registered for them in
// the standard user defaults, shared by the window and the command line.
#pragma once

#include <QString>
#include <QVariantMap>

extern const QString PrefKey_delta_E_CMC_tolerance;     // "delta_E_CMC_tolerance"
extern const QString PrefKey_delta_E_CIE2000_tolerance; // "delta_E_CIE2000_tolerance"
extern const QString PrefKey_delta_E_CIE1994_tolerance; // "delta_E_CIE1994_tolerance"
extern const QString PrefKey_delta_E_CIE1976_tolerance; // "delta_E_CIE1976_tolerance"
extern const QString PrefKey_delta_E_formula;           // "delta_E_formula", e.g. "cmc:2:1"
extern const QString PrefKey_illuminant;                // "illuminant", e.g. "D50"
extern const QString PrefKey_observer;                  // "observer", "2" or "10"
// Where the standards and trials are kept: a database URL; the default file when unset.
extern const QString PrefKey_database;                  // "database", e.g. "postgresql://qc@db.lab/labmatch"
// The job's details the window's last report was given, offered for the next.
extern const QString PrefKey_report_title;              // "report_title"
extern const QString PrefKey_report_job;                // "report_job"
extern const QString PrefKey_report_customer;           // "report_customer"
extern const QString PrefKey_report_operator;           // "report_operator"

// Registers the defaults, once per process, before anything reads the preferences.
void registerPreferenceDefaults();
// What registerPreferenceDefaults registered; empty before it ran.
const QVariantMap& registeredPreferenceDefaults();

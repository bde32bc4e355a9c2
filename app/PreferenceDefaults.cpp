/*
 * Fills one process-wide map of preference defaults on the first call and hands it to the standard
 * user defaults.
 */
#include "app/PreferenceDefaults.h"

#include "platform/UserDefaults.h"

const QString PrefKey_delta_E_CMC_tolerance = QStringLiteral("delta_E_CMC_tolerance");

namespace {

QVariantMap& registered()
{
    static QVariantMap defaults; // kept for the whole process
    return defaults;
}

} // namespace

void registerPreferenceDefaults()
{
    // The filled map itself marks an earlier call, so the set below must keep at least one entry.
    if (!registered().isEmpty())
        return;
    registered() = QVariantMap{{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}};
    UserDefaults::standardUserDefaults().registerDefaults(registered());
}

const QVariantMap& registeredPreferenceDefaults() { return registered(); }

#include "comparison/PreferenceDefaults.h"

#include "platform/UserDefaults.h"

const QString PrefKey_delta_E_CMC_tolerance = QStringLiteral("delta_E_CMC_tolerance");
const QString PrefKey_delta_E_CIE2000_tolerance = QStringLiteral("delta_E_CIE2000_tolerance");
const QString PrefKey_delta_E_CIE1994_tolerance = QStringLiteral("delta_E_CIE1994_tolerance");
const QString PrefKey_delta_E_CIE1976_tolerance = QStringLiteral("delta_E_CIE1976_tolerance");
const QString PrefKey_delta_E_formula = QStringLiteral("delta_E_formula");
const QString PrefKey_illuminant = QStringLiteral("illuminant");
const QString PrefKey_observer = QStringLiteral("observer");
const QString PrefKey_database = QStringLiteral("database");
const QString PrefKey_report_title = QStringLiteral("report_title");
const QString PrefKey_report_job = QStringLiteral("report_job");
const QString PrefKey_report_customer = QStringLiteral("report_customer");
const QString PrefKey_report_operator = QStringLiteral("report_operator");

namespace {

QVariantMap& registered()
{
    static QVariantMap defaults; // kept for the whole process
    return defaults;
}

} // namespace

void registerPreferenceDefaults()
{
    if (!registered().isEmpty())
        return;
    // CMC(2:1) under D50/2° unless the user chooses. The other tolerances are
    // the limits commonly set for their formulas: 2 for ΔE00 and ΔE94, as
    // brand owners and print standards ask; 5 for ΔE76, which overstates
    // saturated colours, the long-standing limit for solids in offset print.
    registered() = QVariantMap{
        {PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)},
        {PrefKey_delta_E_CIE2000_tolerance, QVariant(2.0f)},
        {PrefKey_delta_E_CIE1994_tolerance, QVariant(2.0f)},
        {PrefKey_delta_E_CIE1976_tolerance, QVariant(5.0f)},
        {PrefKey_delta_E_formula, QVariant(QStringLiteral("cmc:2:1"))},
        {PrefKey_illuminant, QVariant(QStringLiteral("D50"))},
        {PrefKey_observer, QVariant(QStringLiteral("2"))},
    };
    UserDefaults::standardUserDefaults().registerDefaults(registered());
}

const QVariantMap& registeredPreferenceDefaults() { return registered(); }

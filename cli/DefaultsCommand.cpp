#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Usage.h"
#include "comparison/DifferenceFormula.h"
#include "comparison/PreferenceDefaults.h"
#include "comparison/Tolerance.h"
#include "documents/IlluminantObserverText.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <iterator>

namespace cli {

namespace {

// Why a value may not be stored under a key; empty when it may.
QString refusalOfStored(const QString& key, const QString& value)
{
    const QString toleranceKeys[] = {PrefKey_delta_E_CMC_tolerance, PrefKey_delta_E_CIE2000_tolerance,
                                     PrefKey_delta_E_CIE1994_tolerance, PrefKey_delta_E_CIE1976_tolerance};
    if (std::find(std::begin(toleranceKeys), std::end(toleranceKeys), key) != std::end(toleranceKeys) &&
        !toleranceFromText(value))
        return notATolerance(value);
    if (key == PrefKey_delta_E_formula && !differenceFormulaFromText(value))
        return notAccepted("metric", value, kAcceptedFormulas);
    if (key == PrefKey_illuminant && !illuminantFromText(value))
        return notAccepted("illuminant", value, kAcceptedIlluminants);
    if (key == PrefKey_observer && !observerFromText(value))
        return notAccepted("observer", value, kAcceptedObservers);
    return {};
}

} // namespace

int readOrWriteDefault(const QStringList& arguments, QTextStream& out, QTextStream& err, UserDefaults& defaults)
{
    const QString verb = arguments.value(0), key = arguments.value(1);
    if (verb == QLatin1String("read") && arguments.size() == 2) {
        const QVariant value = defaults.objectForKey(key);
        if (!value.isValid()) {
            err << tr("labmatch: no value for %1").arg(key) << '\n';
            return kExitMismatch;
        }
        out << value.toString() << '\n';
        return 0;
    }
    if (verb == QLatin1String("write") && arguments.size() == 3) {
        const QString value = arguments[2];
        if (const QString refused = refusalOfStored(key, value); !refused.isEmpty()) {
            err << refused;
            return kExitUnusable;
        }
        if (const std::optional<QString> failure = defaults.setObject(value, key)) {
            err << "labmatch: " << *failure << '\n';
            return kExitUnusable;
        }
        return 0;
    }
    err << usage();
    return kExitUnusable;
}

} // namespace cli

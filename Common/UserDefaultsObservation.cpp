#include "Common/UserDefaultsObservation.h"

#include "platform/UserDefaults.h"

namespace KPExtras {

void registerObservedUserDefaults(KeyValueObserver* receiver, const QVariantMap& keys)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (auto it = keys.keyBegin(); it != keys.keyEnd(); ++it)
        defaults.addObserver(receiver, *it, kKeyValueObservingOptionNew | kKeyValueObservingOptionOld, &defaults);
}

void unregisterObservedUserDefaults(KeyValueObserver* receiver, const QVariantMap& keys)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (auto it = keys.keyBegin(); it != keys.keyEnd(); ++it)
        defaults.removeObserver(receiver, *it);
}

} // namespace KPExtras

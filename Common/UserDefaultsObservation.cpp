#include "Common/UserDefaultsObservation.h"

#include "Common/CollectionExtras.h"
#include "platform/UserDefaults.h"

namespace KPExtras {

void registerObservedUserDefaults(KeyValueObserver* receiver, const QVariant& keys)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (const QVariant& key : enumeratedElements(keys))
        defaults.addObserver(receiver, key.toString(), kKeyValueObservingOptionNew | kKeyValueObservingOptionOld,
                             &defaults);
}

void unregisterObservedUserDefaults(KeyValueObserver* receiver, const QVariant& keys)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (const QVariant& key : enumeratedElements(keys))
        defaults.removeObserver(receiver, key.toString());
}

} // namespace KPExtras

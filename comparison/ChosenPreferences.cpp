#include "comparison/ChosenPreferences.h"

#include "documents/IlluminantObserverText.h"

DifferenceFormula preferredDifferenceFormula(const UserDefaults& defaults)
{
    return storedChoice<DifferenceFormula>(defaults, PrefKey_delta_E_formula, differenceFormulaFromText);
}

IlluminantObserver preferredIlluminantObserver(const UserDefaults& defaults)
{
    return {storedChoice<Illuminant>(defaults, PrefKey_illuminant, illuminantFromText),
            storedChoice<Observer>(defaults, PrefKey_observer, observerFromText)};
}

#include "comparison/ChosenPreferences.h"

#include "comparison/Tolerance.h"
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

namespace {

// What a preference that may be empty holds, read; none for empty, and a
// warning besides for what does not read.
template <typename T, typename Read>
std::optional<T> storedOrNone(const UserDefaults& defaults, const QString& key, Read read)
{
    const QString stored = defaults.objectForKey(key).toString().trimmed();
    if (stored.isEmpty())
        return std::nullopt;
    std::optional<T> value = read(stored);
    if (!value)
        qWarning().noquote() << QCoreApplication::translate("ChosenPreferences",
                                                            "labmatch: the stored %1 “%2” is not accepted; none is used")
                                    .arg(key, stored);
    return value;
}

} // namespace

PreferredLights preferredLights(const UserDefaults& defaults)
{
    const auto lights = storedOrNone<QList<IlluminantObserver>>(defaults, PrefKey_illuminants, [](const QString& text) {
        auto read = illuminantObserversFromText(text);
        const auto* list = std::get_if<QList<IlluminantObserver>>(&read);
        return list ? std::optional(*list) : std::nullopt;
    });
    if (!lights)
        return {preferredIlluminantObserver(defaults), {}};
    return {lights->front(), lights->mid(1)};
}

std::optional<float> preferredIndexTolerance(const UserDefaults& defaults)
{
    return storedOrNone<float>(defaults, PrefKey_mi_tolerance, toleranceFromText);
}

QList<WhiteIndex> preferredWhiteIndices(const UserDefaults& defaults)
{
    return storedOrNone<QList<WhiteIndex>>(defaults, PrefKey_indices, [](const QString& text) {
               auto read = whiteIndicesFromText(text);
               const auto* list = std::get_if<QList<WhiteIndex>>(&read);
               return list ? std::optional(*list) : std::nullopt;
           })
        .value_or(QList<WhiteIndex>());
}

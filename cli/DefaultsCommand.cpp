/*
 * Prints one stored preference, or checks a new value and stores it. readOrWriteDefault handles
 * the two well-formed shapes itself, and leaves every other shape to misuseOf, which words the
 * usage error. On a write, refusalOfStored tries the value on the text parser that belongs to its
 * key, and the value reaches UserDefaults only when no refusal comes back.
 */
#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Usage.h"
#include "comparison/DifferenceFormula.h"
#include "comparison/PreferenceDefaults.h"
#include "comparison/Tolerance.h"
#include "comparison/WhiteIndices.h"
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
    // The tolerance, metric, illuminant and observer keys are tested ahead of the blank check
    // below, so a blank value for one of them must still get past its parser.
    if (std::find(std::begin(toleranceKeys), std::end(toleranceKeys), key) != std::end(toleranceKeys) &&
        !toleranceFromText(value))
        return notATolerance(value);
    if (key == PrefKey_delta_E_formula && !differenceFormulaFromText(value))
        return notAccepted("metric", value, kAcceptedFormulas);
    if (key == PrefKey_illuminant && !illuminantFromText(value))
        return notAccepted("illuminant", value, kAcceptedIlluminants);
    if (key == PrefKey_observer && !observerFromText(value))
        return notAccepted("observer", value, kAcceptedObservers);
    // These three may be emptied: the window then goes without them.
    if (value.trimmed().isEmpty())
        return {};
    if (key == PrefKey_illuminants)
        if (const auto lights = illuminantObserversFromText(value); std::holds_alternative<IlluminantListFault>(lights))
            return tr("illuminants takes ILLUMINANT/OBSERVER, such as D65/10,A/10,F11/10; “%1” is none")
                .arg(std::get<IlluminantListFault>(lights).item);
    if (key == PrefKey_mi_tolerance && !toleranceFromText(value))
        return notATolerance(value);
    if (key == PrefKey_indices)
        if (const auto indices = whiteIndicesFromText(value); std::holds_alternative<QString>(indices))
            return std::get<QString>(indices);
    // A key that no test above names ends here too, so an unknown key is stored with whatever
    // value it is given.
    return {};
}

// What is wrong with the words after `defaults` that are neither "read KEY" nor "write KEY VALUE".
QString misuseOf(const QStringList& words)
{
    const QString verb = words.value(0);
    if (verb.isEmpty())
        return tr("expected read KEY or write KEY VALUE");
    // The caller has already handled `read` with exactly two words, so once fewer than two is
    // ruled out words[2] exists. `read a b` has three words, and the message names b.
    if (verb == QLatin1String("read"))
        return words.size() < 2 ? tr("read needs a KEY") : tr("read takes one KEY; '%1' is one too many").arg(words[2]);
    // By the same reasoning words[3] exists in the second message, since `write` with exactly
    // three words never gets here.
    if (verb == QLatin1String("write"))
        return words.size() < 3 ? tr("write needs a KEY and a VALUE")
                                : tr("write takes a KEY and a VALUE; '%1' is one too many").arg(words[3]);
    return tr("unknown action '%1'; expected read or write").arg(verb);
}

} // namespace

int readOrWriteDefault(const QStringList& arguments, QTextStream& out, QTextStream& err, UserDefaults& defaults)
{
    const QString command = QStringLiteral("defaults");
    // A value may begin with "-", a negative tolerance say: the options end at the verb.
    const auto parsed = argumentsOrExit(command, arguments, {}, out, err, OptionsEnd::AtFirstOperand);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const Arguments& options = std::get<Arguments>(parsed);
    const QStringList& words = options.files;
    const QString verb = words.value(0), key = words.value(1);
    if (verb == QLatin1String("read") && words.size() == 2) {
        // Absence shows as an invalid QVariant, not as empty text: a valid but empty value prints
        // a blank line and returns 0. An absent key returns kExitMismatch, so a script can tell it
        // from misuse, which returns kExitUnusable.
        const QVariant value = defaults.objectForKey(key);
        if (!value.isValid()) {
            err << tr("labmatch: no value for %1").arg(key) << '\n';
            return kExitMismatch;
        }
        out << value.toString() << '\n';
        return 0;
    }
    if (verb == QLatin1String("write") && words.size() == 3) {
        const QString value = words[2];
        if (const QString refused = refusalOfStored(key, value); !refused.isEmpty()) {
            err << usageError(command, refused);
            return kExitUnusable;
        }
        if (const std::optional<QString> failure = defaults.setObject(value, key)) {
            err << "labmatch: " << *failure << '\n';
            return kExitUnusable;
        }
        return 0;
    }
    err << usageError(command, misuseOf(words));
    return kExitUnusable;
}

} // namespace cli

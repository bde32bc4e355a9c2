/*
 * Keeps two tables for the whole process: bindings by bound object and name, and value
 * transformers by name. Binding only records; nothing here watches the observed object, and a
 * value moves only when propagateValue is called. That call reads the record through
 * infoForBinding, picks a transformer from the options and sets the result on the observed
 * object's key path. The tables have no lock, so callers must not use them from several threads at
 * once.
 */
#include "Common/Bindings.h"

#include "Common/KeyValueCoding.h"
#include "Common/ObjectExtras.h"
#include "platform/AssertionHandler.h"

#include <QDebug>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <map>

namespace {

const QString kSourceUnit = QStringLiteral("NSObject+KPExtras");
const char* const kPropagateValueMethod = "-[NSObject(KPExtras) propagateValue:forBinding:]";

struct Binding {
    // Becomes null by itself when the observed object is destroyed. The record stays in the table,
    // and propagateValue then logs the missing object.
    QPointer<QObject> observed;
    QString keyPath;
    QVariantMap options;
};

// Bindings by bound object, kept until the object is destroyed or unbound.
std::map<const QObject*, QHash<QString, Binding>>& bindingsByObject()
{
    // Created on first use, so a call made during static initialization finds the table ready.
    static std::map<const QObject*, QHash<QString, Binding>> bindings;
    return bindings;
}

QHash<QString, SharedValueTransformer>& transformersByName()
{
    static QHash<QString, SharedValueTransformer> transformers;
    return transformers;
}

QVariant observedObjectOf(const Binding& binding)
{
    // An object that is gone gives an invalid variant, not one that holds a null pointer.
    return binding.observed ? QVariant::fromValue<QObject*>(binding.observed.data()) : QVariant();
}

// The given transformer, else the one named; none when neither is usable.
SharedValueTransformer transformerOf(const QVariantMap& options)
{
    const QVariant given = options.value(kValueTransformerBindingOption);
    // A given transformer settles the choice: if the option holds some other type, the result is
    // null and the name is not tried.
    if (!IsNilOrNSNull(given))
        return given.value<SharedValueTransformer>();
    const QVariant name = options.value(kValueTransformerNameBindingOption);
    if (!IsNilOrNSNull(name))
        return ValueTransformer::valueTransformerForName(name.toString());
    return nullptr;
}

} // namespace

SharedValueTransformer ValueTransformer::valueTransformerForName(const QString& name)
{
    return transformersByName().value(name);
}

void ValueTransformer::setValueTransformer(SharedValueTransformer transformer, const QString& name)
{
    if (transformer)
        transformersByName().insert(name, std::move(transformer));
    else
        transformersByName().remove(name);
}

namespace KPExtras {

void bind(QObject* receiver, const QString& binding, QObject* observed, const QString& keyPath,
          const QVariantMap& options)
{
    if (!receiver)
        return;
    auto [found, added] = bindingsByObject().try_emplace(receiver);
    // Connected only when the receiver's entry is new, so once per object. The entry must go with
    // the object, or a later one at the same address would inherit its bindings. The pointer
    // serves only as a key and is not followed.
    if (added)
        QObject::connect(receiver, &QObject::destroyed, [receiver] { bindingsByObject().erase(receiver); });
    found->second.insert(binding, Binding{observed, keyPath, options});
}

void unbind(QObject* receiver, const QString& binding)
{
    const auto found = bindingsByObject().find(receiver);
    // The receiver's entry stays even when its last binding is removed, because bind takes its
    // presence to mean that the destroyed signal is connected.
    if (found != bindingsByObject().end())
        found->second.remove(binding);
}

std::optional<QVariantMap> infoForBinding(const QObject* receiver, const QString& binding)
{
    const auto found = bindingsByObject().find(receiver);
    if (found == bindingsByObject().end())
        return std::nullopt;
    const auto boundAt = found->second.constFind(binding);
    if (boundAt == found->second.cend())
        return std::nullopt;
    const Binding& bound = *boundAt;
    return QVariantMap{
        {kObservedObjectKey, observedObjectOf(bound)},
        {kObservedKeyPathKey, bound.keyPath.isEmpty() ? QVariant() : QVariant(bound.keyPath)},
        {kOptionsKey, bound.options},
    };
}

void propagateValue(QObject* receiver, const QVariant& value, const QString& binding)
{
    if (binding.isNull())
        AssertionHandler::current().handleFailureInMethod(
            QStringLiteral("propagateValue:forBinding:"),
            receiver ? QString::fromUtf8(receiver->metaObject()->className()) : QStringLiteral("nil"), kSourceUnit,
            __LINE__, QStringLiteral("Invalid parameter not satisfying: %1").arg(QStringLiteral("binding != nil")));
    // If the handler returns, the work goes on from here. An unbound name ends it silently, while
    // a bound one without an object or key path is logged.
    const std::optional<QVariantMap> info = infoForBinding(receiver, binding);
    if (!info)
        return;
    // The value stays as given when there is no transformer or when the transformer works one way
    // only; in the latter case it is still set, after a warning.
    QVariant propagated = value;
    if (const SharedValueTransformer transformer = transformerOf(info->value(kOptionsKey).toMap())) {
        if (transformer->allowsReverseTransformation())
            propagated = transformer->reverseTransformedValue(value);
        else
            qWarning().noquote() << QStringLiteral(
                                        "WARNING: binding \"%1\" has value transformer, but it doesn't allow "
                                        "reverse transformations in %2")
                                        .arg(binding, QLatin1String(kPropagateValueMethod));
    }
    QObject* observed = objectIn(info->value(kObservedObjectKey));
    if (!observed) {
        qWarning().noquote() << QStringLiteral("ERROR: NSObservedObjectKey was nil for binding \"%1\" in %2")
                                    .arg(binding, QLatin1String(kPropagateValueMethod));
        return;
    }
    const QVariant keyPath = info->value(kObservedKeyPathKey);
    if (IsNilOrNSNull(keyPath)) {
        qWarning().noquote() << QStringLiteral("ERROR: NSObservedKeyPathKey was nil for binding \"%1\" in %2")
                                    .arg(binding, QLatin1String(kPropagateValueMethod));
        return;
    }
    setValueForKeyPath(observed, keyPath.toString(), propagated);
}

} // namespace KPExtras

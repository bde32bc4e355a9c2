// Bindings of our own: a name on an object stands for a key path on another
// object, with options, among them a value transformer (given, or named in
// the registry of value transformers). A bound object pushes a value back
// along a binding with propagateValue.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class QObject;

// Keys of a binding's information and of its options.
inline const QString kObservedObjectKey = QStringLiteral("NSObservedObjectKey");
inline const QString kObservedKeyPathKey = QStringLiteral("NSObservedKeyPathKey");
inline const QString kOptionsKey = QStringLiteral("NSOptionsKey");
inline const QString kValueTransformerBindingOption = QStringLiteral("NSValueTransformerBindingOption");
inline const QString kValueTransformerNameBindingOption = QStringLiteral("NSValueTransformerNameBindingOption");

class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;
    virtual QVariant transformedValue(const QVariant& value) const = 0;
    // Only transformers that allow reverse transformation answer it.
    virtual bool allowsReverseTransformation() const { return false; }
    virtual QVariant reverseTransformedValue(const QVariant& value) const { return value; }

    // The registry of transformers by name; none for a name not registered.
    static std::shared_ptr<const ValueTransformer> valueTransformerForName(const QString& name);
    // Replaces the one of that name; a null transformer removes it.
    static void setValueTransformer(std::shared_ptr<const ValueTransformer> transformer, const QString& name);
};

// As held in the options under kValueTransformerBindingOption.
using SharedValueTransformer = std::shared_ptr<const ValueTransformer>;

namespace KPExtras {

// Binds the receiver's binding to the observed object's key path, replacing
// an earlier binding of that name. The binding ends with either object.
void bind(QObject* receiver, const QString& binding, QObject* observed, const QString& keyPath,
          const QVariantMap& options = {});
void unbind(QObject* receiver, const QString& binding);
// The observed object (as QObject*, none once it is gone), the key path (none
// when empty) and the options; none for an unbound name.
std::optional<QVariantMap> infoForBinding(const QObject* receiver, const QString& binding);

// Sets the value, reverse-transformed by the binding's transformer, on the
// observed object's key path. A null binding name is reported to the current
// assertion handler; unusable binding information is logged.
void propagateValue(QObject* receiver, const QVariant& value, const QString& binding);

} // namespace KPExtras

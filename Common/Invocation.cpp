#include "Common/Invocation.h"

#include "Common/ObjectExtras.h"
#include "platform/AssertionHandler.h"

#include <QMetaObject>
#include <QMetaType>

#include <array>

namespace {

// The source unit that assertion reports name for the invocation builders.
const QString kSourceUnit = QStringLiteral("KPFoundationExtras");

// QMetaMethod::invoke takes at most ten arguments.
constexpr int kMaxInvokedParameters = 10;

// The value passed for one parameter; false when the argument cannot become
// the parameter's type. A QVariant parameter takes the argument as it is.
bool passedValue(const QVariant& argument, QMetaType type, QVariant& value)
{
    if (type == QMetaType::fromType<QVariant>()) {
        value = argument;
        return true;
    }
    if (IsNil(argument)) {
        value = QVariant(type);
        return type.isValid();
    }
    value = argument;
    return value.convert(type);
}

// The method of that signature that the class has, its own or inherited.
std::optional<QMetaMethod> methodOf(const QMetaObject& type, const QByteArray& selector)
{
    const int index = type.indexOfMethod(QMetaObject::normalizedSignature(selector.constData()).constData());
    return index < 0 ? std::nullopt : std::optional(type.method(index));
}

// The method of that signature that the meta-object itself declares.
std::optional<QMetaMethod> ownMethodOf(const QMetaObject* type, const QByteArray& selector)
{
    if (!type)
        return std::nullopt;
    const std::optional<QMetaMethod> method = methodOf(*type, selector);
    return method && method->methodIndex() >= type->methodOffset() ? method : std::nullopt;
}

} // namespace

Invocation::Invocation(const QMetaMethod& signature)
    : method_(signature), arguments_(signature.parameterCount())
{
}

QVariant Invocation::argument(int index) const { return arguments_.value(index); }

void Invocation::setArgument(const QVariant& value, int index)
{
    if (index >= 0 && index < arguments_.size())
        arguments_[index] = value;
}

std::optional<QVariant> Invocation::invoke() const
{
    if (!target_)
        return std::nullopt;
    const std::optional<QMetaMethod> method = methodOf(*target_->metaObject(), method_.methodSignature());
    const int count = parameterCount();
    if (!method || count > kMaxInvokedParameters)
        return std::nullopt;
    std::array<QVariant, kMaxInvokedParameters> values;
    std::array<QGenericArgument, kMaxInvokedParameters> passed;
    for (int i = 0; i < count; ++i) {
        const QMetaType type = method->parameterMetaType(i);
        if (!passedValue(arguments_.at(i), type, values[i]))
            return std::nullopt;
        // A QVariant parameter is handed the QVariant, any other its content.
        const void* data = type == QMetaType::fromType<QVariant>() ? &values[i] : values[i].constData();
        passed[i] = QGenericArgument(type.name(), data);
    }
    const QMetaType returnType = method->returnMetaType();
    const bool returnsValue = returnType.isValid() && returnType != QMetaType::fromType<void>();
    QVariant result = returnsValue && returnType != QMetaType::fromType<QVariant>() ? QVariant(returnType) : QVariant();
    void* resultData = returnType == QMetaType::fromType<QVariant>() ? &result : result.data();
    const QGenericReturnArgument returned = returnsValue ? QGenericReturnArgument(returnType.name(), resultData)
                                                         : QGenericReturnArgument();
    if (!method->invoke(target_.data(), Qt::DirectConnection, returned, passed[0], passed[1], passed[2], passed[3],
                        passed[4], passed[5], passed[6], passed[7], passed[8], passed[9]))
        return std::nullopt;
    return result;
}

namespace KPExtras {

std::optional<Invocation> invocationWithClass(const QMetaObject& type, const QByteArray& selector)
{
    const std::optional<QMetaMethod> method = methodOf(type, selector);
    return method ? std::optional(Invocation(*method)) : std::nullopt;
}

std::optional<Invocation> invocationWithProtocol(const Protocol& protocol, const QByteArray& selector)
{
    std::optional<QMetaMethod> method = ownMethodOf(protocol.requiredMethods, selector);
    if (!method)
        method = ownMethodOf(protocol.optionalMethods, selector);
    return method ? std::optional(Invocation(*method)) : std::nullopt;
}

std::optional<Invocation> invocationWithTarget(QObject* target, const QByteArray& selector)
{
    if (!target)
        return std::nullopt;
    std::optional<Invocation> invocation = invocationWithClass(*target->metaObject(), selector);
    if (invocation)
        invocation->setTarget(target);
    return invocation;
}

std::optional<Invocation> invocationWithTarget(QObject* target, const QByteArray& selector,
                                               const QVariantList& arguments)
{
    std::optional<Invocation> invocation = invocationWithTarget(target, selector);
    if (!invocation)
        return std::nullopt;
    int count = 0;
    for (const QVariant& argument : arguments) {
        if (IsNil(argument))
            break;
        invocation->setArgument(argument, count++);
    }
    if (count != invocation->parameterCount())
        AssertionHandler::current().handleFailureInMethod(
            QStringLiteral("invocationWithTarget:selector:arguments:"), QStringLiteral("Invocation"), kSourceUnit,
            __LINE__, QStringLiteral("you should have same number of arguments as methodsselector"));
    return invocation;
}

} // namespace KPExtras

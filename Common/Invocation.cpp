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

bool Invocation::invoke() const
{
    const int count = parameterCount();
    if (!target_ || count > kMaxInvokedParameters)
        return false;
    std::array<QVariant, kMaxInvokedParameters> values;
    std::array<QGenericArgument, kMaxInvokedParameters> passed;
    for (int i = 0; i < count; ++i) {
        const QMetaType type = method_.parameterMetaType(i);
        if (!passedValue(arguments_.at(i), type, values[i]))
            return false;
        // A QVariant parameter is handed the QVariant, any other its content.
        const void* data = type == QMetaType::fromType<QVariant>() ? &values[i] : values[i].constData();
        passed[i] = QGenericArgument(type.name(), data);
    }
    return method_.invoke(target_.data(), Qt::DirectConnection, passed[0], passed[1], passed[2], passed[3],
                          passed[4], passed[5], passed[6], passed[7], passed[8], passed[9]);
}

namespace KPExtras {

std::optional<Invocation> invocationWithTarget(QObject* target, const QByteArray& selector)
{
    if (!target)
        return std::nullopt;
    const QMetaObject& type = *target->metaObject();
    const int index = type.indexOfMethod(QMetaObject::normalizedSignature(selector.constData()).constData());
    if (index < 0)
        return std::nullopt;
    Invocation invocation(type.method(index));
    invocation.setTarget(target);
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

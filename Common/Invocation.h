// A call made ready to be made later: a target, one of its meta-object
// methods (slots, signals and Q_INVOKABLE methods) and the arguments, as a
// value. Methods are named by their signature, "name(Type,Type)", which is
// what selects one of several overloads.
#pragma once

#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>

#include <optional>

class Invocation {
public:
    // An invocation of the method without a target or arguments.
    explicit Invocation(const QMetaMethod& signature);

    // No object once the target has been destroyed.
    QObject* target() const { return target_; }
    void setTarget(QObject* target) { target_ = target; }
    QByteArray selector() const { return method_.methodSignature(); }

    // Parameters are counted from 0; the target and the method name are not
    // among them.
    int parameterCount() const { return method_.parameterCount(); }
    // No object when unset or out of range.
    QVariant argument(int index) const;
    // An index out of range is ignored.
    void setArgument(const QVariant& value, int index);

    // Calls the method on the target, each argument converted to its
    // parameter's type (no object passes the type's default value).
    // False when the call cannot be made: no target, an argument that does
    // not convert, or more parameters than Qt can pass (ten).
    bool invoke() const;

private:
    QMetaMethod method_;
    QPointer<QObject> target_;
    QVariantList arguments_;
};

namespace KPExtras {

// An invocation of the target's method with that signature, the target set;
// none when there is no target or it has no such method.
std::optional<Invocation> invocationWithTarget(QObject* target, const QByteArray& selector);

// The same, with the arguments up to the first that is no object set in
// order. When their number differs from the method's parameter count, the
// current assertion handler is told, and the invocation is answered if the
// handler returns.
std::optional<Invocation> invocationWithTarget(QObject* target, const QByteArray& selector,
                                               const QVariantList& arguments);

} // namespace KPExtras

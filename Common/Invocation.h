// A call made ready to be made later: a target, one of its meta-object
// methods (slots, signals and Q_INVOKABLE methods) and the arguments, as a
// value. Methods are named by their signature, "name(Type,Type)", which is
// what selects one of several overloads. An invocation made from a class or
// an interface gets its target later: the call goes to the target's own
// method of that signature.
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
    // parameter's type (no object passes the type's default value), and
    // answers the method's return value (no object for a void method).
    // None when the call cannot be made: no target, a target without the
    // method, an argument that does not convert, or more parameters than Qt
    // can pass (ten).
    std::optional<QVariant> invoke() const;

private:
    QMetaMethod method_;
    QPointer<QObject> target_;
    QVariantList arguments_;
};

// An interface: methods a class must have and methods it may have, each set
// the own methods of a meta-object (a Q_GADGET or QObject class declaring them
// as Q_INVOKABLE). No optional methods without the second.
struct Protocol {
    const QMetaObject* requiredMethods = nullptr;
    const QMetaObject* optionalMethods = nullptr;
};

namespace KPExtras {

// An invocation of the class's method (its own or inherited) with that
// signature, no target set; none when the class has no such method.
std::optional<Invocation> invocationWithClass(const QMetaObject& type, const QByteArray& selector);

// An invocation of the interface's method with that signature, looked up
// among the required methods and then among the optional ones, no target
// set; none when neither has it.
std::optional<Invocation> invocationWithProtocol(const Protocol& protocol, const QByteArray& selector);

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

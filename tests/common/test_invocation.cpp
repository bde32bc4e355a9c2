/*
 * Checks how an Invocation is made and called: it pairs a method, found by its signature text,
 * with stored arguments and a target that may come later. The lookup starts from a live object,
 * from a class's meta-object, or from a Protocol of two meta-objects. The tests then set arguments
 * by index and call invoke(), whose optional result is empty when no call took place. Poller is
 * the usual receiver, and its fields show which call arrived and with what values. The last tests
 * pass the arguments as a list, where a wrong count goes to an assertion handler.
 */
#include "Common/Invocation.h"

#include "tests/common/RecordingAssertionHandler.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace KPExtras;

namespace {

class Poller : public QObject {
    Q_OBJECT
public:
    QString path;
    int attempts = 0;
    QVariant stored;
    int calls = 0;

    // Counts as well as stores, while twice() and echo() are const and leave no trace, so their
    // calls show only in the returned value.
    Q_INVOKABLE void record(const QVariant& value)
    {
        stored = value;
        ++calls;
    }
    Q_INVOKABLE int twice(int n) const { return 2 * n; }
    Q_INVOKABLE QVariant echo(const QVariant& value) const { return value; }

public slots:
    void pollForPromisedFileAtPath(const QString& where, int attempt)
    {
        path = where;
        attempts = attempt;
        ++calls;
    }
    void tick() { ++calls; }
};

// An interface of a polling target: what it must answer, what it may.
struct PollingRequired {
    // Q_GADGET gives the struct a staticMetaObject without a QObject base, so a lookup here finds
    // the struct's own methods and nothing inherited.
    Q_GADGET
public:
    Q_INVOKABLE void tick() {}
};
struct PollingOptional {
    Q_GADGET
public:
    // Returns n where Poller::twice() returns 2 * n, so the result tells which body ran: for 4,
    // Poller gives 8 and this one would give 4.
    Q_INVOKABLE int twice(int n) const { return n; }
};
// Declares no methods of its own. It serves as an interface whose deleteLater() is only inherited,
// and as a target that lacks twice(int).
class Silent : public QObject {
    Q_OBJECT
};

// Qt's normalised spelling: const and & are dropped from a const reference parameter, and there
// are no spaces. It must match selector() exactly.
const QByteArray kPoll = "pollForPromisedFileAtPath(QString,int)";

TEST(InvocationWithTarget, IsReadyToCallTheTargetsMethodWithItsArguments)
{
    Poller poller;
    std::optional<Invocation> invocation = invocationWithTarget(&poller, "pollForPromisedFileAtPath(const QString&, int)");
    ASSERT_TRUE(invocation);
    EXPECT_EQ(invocation->target(), &poller);
    EXPECT_EQ(invocation->selector(), kPoll); // normalised
    EXPECT_EQ(invocation->parameterCount(), 2);
    // An argument that has not been set reads back as an invalid QVariant.
    EXPECT_FALSE(invocation->argument(0).isValid());

    invocation->setArgument(QStringLiteral("/tmp/promised.cxf"), 0);
    invocation->setArgument(QStringLiteral("7"), 1); // converted to the parameter's type
    EXPECT_TRUE(invocation->invoke());
    EXPECT_EQ(poller.path, QStringLiteral("/tmp/promised.cxf"));
    EXPECT_EQ(poller.attempts, 7);

    const Invocation later = *invocation; // a value: the copy calls the same target
    EXPECT_TRUE(later.invoke());
    EXPECT_EQ(poller.calls, 2);
}

TEST(InvocationWithTarget, PassesAQVariantParameterTheArgumentAsItIs)
{
    Poller poller;
    std::optional<Invocation> invocation = invocationWithTarget(&poller, "record(QVariant)");
    ASSERT_TRUE(invocation);
    // The parameter is itself a QVariant, so the list must arrive whole, neither converted nor
    // wrapped in a second QVariant.
    invocation->setArgument(QVariantList{1, QStringLiteral("two")}, 0);
    EXPECT_TRUE(invocation->invoke());
    EXPECT_EQ(poller.stored, QVariant(QVariantList{1, QStringLiteral("two")}));
}

TEST(InvocationWithTarget, RefusesWhatCannotBeCalled)
{
    Poller poller;
    EXPECT_FALSE(invocationWithTarget(&poller, "noSuchMethod()"));
    EXPECT_FALSE(invocationWithTarget(&poller, "pollForPromisedFileAtPath(QString)")); // another signature
    EXPECT_FALSE(invocationWithTarget(nullptr, "tick()"));

    std::optional<Invocation> invocation = invocationWithTarget(&poller, "twice(int)");
    ASSERT_TRUE(invocation);
    invocation->setArgument(QStringLiteral("not a number"), 0);
    // The text has no int value, so the call is refused before twice() runs. The same invocation
    // stays usable once the argument is replaced.
    EXPECT_FALSE(invocation->invoke());
    invocation->setArgument(QVariant(), 0); // no object: the parameter type's default value
    // Checks only that a result exists. The value is twice(0) = 0, which still counts as a
    // successful call.
    EXPECT_TRUE(invocation->invoke());
}

TEST(InvocationWithTarget, DoesNotCallATargetThatHasGone)
{
    auto poller = std::make_unique<Poller>();
    const Invocation invocation = *invocationWithTarget(poller.get(), "tick()");
    poller.reset();
    // The invocation does not own its target and must notice its destruction; a plain pointer
    // would dangle here.
    EXPECT_EQ(invocation.target(), nullptr);
    EXPECT_FALSE(invocation.invoke());
}

TEST(InvocationWithTarget, AnswersTheReturnValue)
{
    Poller poller;
    // The void row expects a result that is present but holds an invalid QVariant. That separates
    // a call returning nothing from a call that failed, where the optional itself is empty.
    struct Case { const char* what; QByteArray selector; QVariant argument; QVariant returned; };
    const Case cases[] = {
        {"int", "twice(int)", 21, 42},
        {"QVariant", "echo(QVariant)", QVariantList{1, 2}, QVariantList{1, 2}},
        {"void", "record(QVariant)", 1, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Invocation> invocation = invocationWithTarget(&poller, c.selector);
        ASSERT_TRUE(invocation);
        invocation->setArgument(c.argument, 0);
        const std::optional<QVariant> returned = invocation->invoke();
        ASSERT_TRUE(returned);
        EXPECT_EQ(*returned, c.returned);
    }
}

TEST(InvocationWithClass, FindsOwnAndInheritedMethodsAndCallsTheTargetGivenLater)
{
    EXPECT_TRUE(invocationWithClass(Poller::staticMetaObject, "deleteLater()"));
    EXPECT_FALSE(invocationWithClass(Poller::staticMetaObject, "noSuchMethod()"));

    std::optional<Invocation> invocation = invocationWithClass(Poller::staticMetaObject, "twice(int)");
    ASSERT_TRUE(invocation);
    EXPECT_EQ(invocation->target(), nullptr);
    invocation->setArgument(5, 0);
    // The method and its argument are ready, but without a target there is nothing to call.
    EXPECT_FALSE(invocation->invoke());
    Poller poller;
    invocation->setTarget(&poller);
    // An empty optional would compare unequal to QVariant(10), so this checks both that the call
    // happened and that 2 * 5 came back.
    EXPECT_EQ(invocation->invoke(), QVariant(10));
}

TEST(InvocationWithProtocol, LooksAmongRequiredThenOptionalMethods)
{
    // The required meta-object comes first and the optional one second; a null pointer means that
    // there are no such methods.
    const Protocol polling{&PollingRequired::staticMetaObject, &PollingOptional::staticMetaObject};
    const Protocol requiredOnly{&PollingRequired::staticMetaObject, nullptr};
    struct Case { const char* what; Protocol protocol; QByteArray selector; bool found; };
    const Case cases[] = {
        {"required", polling, "tick()", true},
        {"optional", polling, "twice(int)", true},
        {"in neither", polling, "record(QVariant)", false},
        {"no optional methods", requiredOnly, "twice(int)", false},
        {"no methods at all", Protocol{}, "tick()", false},
        {"inherited methods are not the interface's", Protocol{&Silent::staticMetaObject, nullptr}, "deleteLater()",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Invocation> invocation = invocationWithProtocol(c.protocol, c.selector);
        EXPECT_EQ(invocation.has_value(), c.found);
        if (invocation) {
            EXPECT_EQ(invocation->target(), nullptr);
        }
    }

    // The call goes to the target's own method; a target without it is not called.
    std::optional<Invocation> invocation = invocationWithProtocol(polling, "twice(int)");
    invocation->setArgument(4, 0);
    Poller poller;
    invocation->setTarget(&poller);
    EXPECT_EQ(invocation->invoke(), QVariant(8));
    Silent silent;
    // Only the target changes; the method and the argument 4 stay. Silent has no twice(int), so
    // the result is empty.
    invocation->setTarget(&silent);
    EXPECT_FALSE(invocation->invoke());
}

TEST(InvocationWithArguments, SetsTheArgumentsInOrderUpToTheFirstNoObject)
{
    // While this handler is in place, a failed check is recorded in failures and the code goes on
    // instead of throwing.
    RecordingAssertionHandler handler;
    Poller poller;
    // The invalid third value ends the list, so two values are counted for two parameters. The 99
    // after it is neither set nor reported as one too many.
    std::optional<Invocation> invocation =
        invocationWithTarget(&poller, kPoll, {QStringLiteral("/tmp/a.cxf"), 3, QVariant(), 99});
    ASSERT_TRUE(invocation);
    EXPECT_TRUE(handler.failures.empty());
    EXPECT_TRUE(invocation->invoke());
    EXPECT_EQ(poller.path, QStringLiteral("/tmp/a.cxf"));
    EXPECT_EQ(poller.attempts, 3);

    EXPECT_TRUE(invocationWithTarget(&poller, "tick()", {}));
    EXPECT_TRUE(handler.failures.empty());
}

TEST(InvocationWithArguments, ReportsAWrongCountAndAnswersTheInvocationIfTheHandlerReturns)
{
    RecordingAssertionHandler handler;
    Poller poller;
    const std::optional<Invocation> tooFew = invocationWithTarget(&poller, kPoll, {QStringLiteral("/tmp/a.cxf")});
    ASSERT_EQ(handler.failures.size(), 1u);
    // The strings are compared whole, so any change to the reported names or to the message
    // wording breaks this test.
    EXPECT_EQ(handler.failures[0].method, QStringLiteral("invocationWithTarget:selector:arguments:"));
    EXPECT_EQ(handler.failures[0].receiver, QStringLiteral("Invocation"));
    EXPECT_EQ(handler.failures[0].sourceUnit, QStringLiteral("KPFoundationExtras"));
    EXPECT_EQ(handler.failures[0].description, QStringLiteral("you should have same number of arguments as methodsselector"));
    ASSERT_TRUE(tooFew);
    EXPECT_EQ(tooFew->argument(0), QVariant(QStringLiteral("/tmp/a.cxf")));

    // A first argument that is no object sets none.
    const std::optional<Invocation> none = invocationWithTarget(&poller, kPoll, {QVariant(), 3});
    EXPECT_EQ(handler.failures.size(), 2u);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->argument(0).isValid());
    EXPECT_FALSE(none->argument(1).isValid());

    invocationWithTarget(&poller, "tick()", {1});
    EXPECT_EQ(handler.failures.size(), 3u); // too many counts as well
}

TEST(InvocationWithArguments, TheDefaultHandlerThrows)
{
    Poller poller;
    // No recording handler is in scope, so the default one receives the wrong count and its
    // exception reaches the caller.
    EXPECT_THROW(invocationWithTarget(&poller, kPoll, {QStringLiteral("/tmp/a.cxf")}), std::logic_error);
    EXPECT_NO_THROW(invocationWithTarget(&poller, kPoll, {QStringLiteral("/tmp/a.cxf"), 1}));
}

} // namespace

#include "test_invocation.moc"

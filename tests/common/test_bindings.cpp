/*
 * Pushes numbers from a plain QObject into Qt properties through bind and propagateValue, then
 * checks the target values and the log. A case binds the field first and propagates afterwards,
 * since propagation looks up the observed object, key path and options stored by the binding.
 * Transformers run in reverse on this path, so a field showing 250 writes 2.5. The fixture
 * registers its transformer by name before a test and removes it afterwards, because named lookups
 * depend on that shared registration.
 */
#include "Common/Bindings.h"

#include "tests/LogCapture.h"
#include "tests/common/RecordingAssertionHandler.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using namespace KPExtras;

namespace {

// Target at the end of the two-step key path inner.tolerance; the property makes the plain member
// reachable by name.
class Inner : public QObject {
    Q_OBJECT
    Q_PROPERTY(double tolerance MEMBER tolerance)
public:
    double tolerance = 0;
};

class Model : public QObject {
    Q_OBJECT
    Q_PROPERTY(double tolerance MEMBER tolerance)
    Q_PROPERTY(Inner* inner MEMBER inner)
public:
    double tolerance = 0;
    // Not owned. The fixture points it at its own Inner, while a Model created elsewhere keeps
    // null.
    Inner* inner = nullptr;
};

// Shows a tolerance in hundredths; the model keeps it in units.
class Hundredths : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override { return value.toDouble() * 100; }
    bool allowsReverseTransformation() const override { return true; }
    // The direction propagation uses: 250 / 100 is exactly 2.5, so the tests can compare doubles
    // for equality.
    QVariant reverseTransformedValue(const QVariant& value) const override { return value.toDouble() / 100; }
};

// Leaves allowsReverseTransformation to the base class, whose answer is no, as the expected
// warning shows. The -1 would turn up in the model if the reverse were called all the same.
class OneWay : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override { return value; }
    QVariant reverseTransformedValue(const QVariant&) const override { return -1; }
};

const QString kBinding = QStringLiteral("value");
const QString kMethod = QStringLiteral("-[NSObject(KPExtras) propagateValue:forBinding:]");

class BindingsTest : public testing::Test {
protected:
    BindingsTest()
    {
        ValueTransformer::setValueTransformer(std::make_shared<Hundredths>(), QStringLiteral("Hundredths"));
        model.inner = &inner;
    }
    ~BindingsTest() override { ValueTransformer::setValueTransformer(nullptr, QStringLiteral("Hundredths")); }

    QObject field;
    Model model;
    Inner inner;
};

TEST_F(BindingsTest, PropagateValueSetsTheObservedKeyPathThroughTheTransformer)
{
    const SharedValueTransformer given = std::make_shared<Hundredths>();
    struct Case { const char* what; QString keyPath; QVariantMap options; double model, inner; };
    // Without a usable transformer 250 arrives unchanged. A given transformer wins over a name,
    // but a null one counts as absent and the name is looked up instead; an unregistered name
    // falls back to the raw value without a log line.
    const Case cases[] = {
        {"no options", QStringLiteral("tolerance"), {}, 250, 0},
        {"named transformer", QStringLiteral("tolerance"),
         {{kValueTransformerNameBindingOption, QStringLiteral("Hundredths")}}, 2.5, 0},
        {"given transformer before a name", QStringLiteral("tolerance"),
         {{kValueTransformerBindingOption, QVariant::fromValue(given)},
          {kValueTransformerNameBindingOption, QStringLiteral("NotRegistered")}},
         2.5, 0},
        {"placeholder for the given one", QStringLiteral("tolerance"),
         {{kValueTransformerBindingOption, QVariant::fromValue(nullptr)},
          {kValueTransformerNameBindingOption, QStringLiteral("Hundredths")}},
         2.5, 0},
        {"unregistered name", QStringLiteral("tolerance"),
         {{kValueTransformerNameBindingOption, QStringLiteral("NotRegistered")}}, 250, 0},
        {"key path through an object", QStringLiteral("inner.tolerance"),
         {{kValueTransformerNameBindingOption, QStringLiteral("Hundredths")}}, 0, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The objects are reused between cases, so a leftover 2.5 would hide a propagation that
        // did nothing.
        model.tolerance = inner.tolerance = 0;
        bind(&field, kBinding, &model, c.keyPath, c.options);
        LogCapture log;
        propagateValue(&field, 250, kBinding);
        EXPECT_EQ(model.tolerance, c.model);
        EXPECT_EQ(inner.tolerance, c.inner);
        EXPECT_TRUE(log.lines.isEmpty());
    }
}

TEST_F(BindingsTest, ReportsWhatCannotBePropagated)
{
    // Converted to SharedValueTransformer first, because QVariant stores the exact type and would
    // otherwise hold a pointer to OneWay.
    const QVariantMap oneWay = {{kValueTransformerBindingOption, QVariant::fromValue(SharedValueTransformer(std::make_shared<OneWay>()))}};
    struct Case { const char* what; QObject* observed; QString keyPath; QVariantMap options; double model; QStringList log; };
    // A missing reverse only warns and the raw 3 is still written; a missing object or key path is
    // an error and the tolerance stays 0.
    const Case cases[] = {
        {"transformer without reverse", &model, QStringLiteral("tolerance"), oneWay, 3,
         {QStringLiteral("WARNING: binding \"value\" has value transformer, but it doesn't allow reverse "
                         "transformations in ") + kMethod}},
        {"no observed object", nullptr, QStringLiteral("tolerance"), {}, 0,
         {QStringLiteral("ERROR: NSObservedObjectKey was nil for binding \"value\" in ") + kMethod}},
        {"no key path", &model, QString(), {}, 0,
         {QStringLiteral("ERROR: NSObservedKeyPathKey was nil for binding \"value\" in ") + kMethod}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.tolerance = 0;
        bind(&field, kBinding, c.observed, c.keyPath, c.options);
        LogCapture log;
        propagateValue(&field, 3, kBinding);
        EXPECT_EQ(model.tolerance, c.model);
        EXPECT_EQ(log.lines, c.log);
    }
}

TEST_F(BindingsTest, InformationLastsAsLongAsTheBindingAndItsObjects)
{
    // Held by pointer so that it can be destroyed while the binding still exists.
    auto observed = std::make_unique<Model>();
    bind(&field, kBinding, observed.get(), QStringLiteral("tolerance"));
    const std::optional<QVariantMap> info = infoForBinding(&field, kBinding);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value(kObservedObjectKey).value<QObject*>(), observed.get());
    EXPECT_EQ(info->value(kObservedKeyPathKey), QVariant(QStringLiteral("tolerance")));
    EXPECT_FALSE(infoForBinding(&field, QStringLiteral("other")));

    observed.reset();
    // The binding outlives its observed object: the lookup still yields a map, with an invalid
    // variant where the pointer was.
    EXPECT_FALSE(infoForBinding(&field, kBinding)->value(kObservedObjectKey).isValid());

    unbind(&field, kBinding);
    EXPECT_FALSE(infoForBinding(&field, kBinding));
    {
        LogCapture log;
        propagateValue(&field, 1, kBinding); // unbound: nothing happens
        EXPECT_TRUE(log.lines.isEmpty());
    }

    auto bound = std::make_unique<QObject>();
    // Saved because reset() clears the owner. The later lookup works only as long as
    // infoForBinding doesn't dereference the pointer.
    const QObject* boundAddress = bound.get();
    bind(bound.get(), kBinding, &model, QStringLiteral("tolerance"));
    bound.reset();
    EXPECT_FALSE(infoForBinding(boundAddress, kBinding));
}

TEST_F(BindingsTest, ANullBindingNameIsReportedToTheAssertionHandler)
{
    {
        // While this object lives, failures are recorded and the call returns; after its scope the
        // same call throws std::logic_error.
        RecordingAssertionHandler handler;
        propagateValue(&field, 1, QString());
        ASSERT_EQ(handler.failures.size(), 1u);
        EXPECT_EQ(handler.failures[0].method, QStringLiteral("propagateValue:forBinding:"));
        EXPECT_EQ(handler.failures[0].receiver, QStringLiteral("QObject"));
        EXPECT_EQ(handler.failures[0].sourceUnit, QStringLiteral("NSObject+KPExtras"));
        EXPECT_EQ(handler.failures[0].description, QStringLiteral("Invalid parameter not satisfying: binding != nil"));
        propagateValue(&field, 1, QStringLiteral(""));
        EXPECT_EQ(handler.failures.size(), 1u); // an empty name is a name
        EXPECT_EQ(model.tolerance, 0);
    }
    EXPECT_THROW(propagateValue(&field, 1, QString()), std::logic_error);
}

} // namespace

#include "test_bindings.moc"

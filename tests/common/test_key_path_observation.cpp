/*
 * Checks observers registered by key path on QObjects with notifying properties. Outer holds an
 * Inner, so the path "inner.level" crosses two objects and has to follow the link when it changes.
 * ObservationRecorder collects each notification with its path, object, context and change map,
 * and the tests compare that list after a series of setter calls. Registration is tried with
 * explicit lists, with a map's keys, with a table supplied by the observer, and on the user
 * defaults.
 */
#include "Common/KeyPathObservation.h"

#include "platform/UserDefaults.h"

#include "ObservationRecorder.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

using namespace KPExtras;

namespace {

class Inner : public QObject {
    Q_OBJECT
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)
public:
    explicit Inner(int level = 0) : level_(level) {}
    int level() const { return level_; }
    void setLevel(int level)
    {
        // The field is set before the signal, because a listener reads the property back while the
        // signal is being delivered. The signal goes out even when the value is the same.
        level_ = level;
        emit levelChanged();
    }
signals:
    void levelChanged();

private:
    int level_;
};

// Its two notify signals differ in form: innerChanged carries the new value and nameChanged
// carries nothing. Observation has to work with both.
class Outer : public QObject {
    Q_OBJECT
    Q_PROPERTY(Inner* inner READ inner WRITE setInner NOTIFY innerChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
public:
    Inner* inner() const { return inner_; }
    void setInner(Inner* inner)
    {
        inner_ = inner;
        emit innerChanged(inner);
    }
    QString name() const { return name_; }
    void setName(const QString& name)
    {
        name_ = name;
        emit nameChanged();
    }
signals:
    void innerChanged(Inner* now);
    void nameChanged();

private:
    // Does not own the Inner, and becomes null if that object is destroyed first.
    QPointer<Inner> inner_;
    QString name_;
};

constexpr unsigned kNewAndOld = kKeyValueObservingOptionNew | kKeyValueObservingOptionOld;

// Both keys are present even when a value is missing; an invalid QVariant then stands under its
// key.
QVariantMap change(const QVariant& before, const QVariant& after) { return {{"old", before}, {"new", after}}; }

TEST(KeyPathObservation, FollowsATwoLevelPathThroughTheObjectItPassesNow)
{
    Inner first(1), second(5);
    Outer outer;
    // Set before the observer is added, so this change is not among those heard.
    outer.setInner(&first);
    ObservationRecorder recorder;
    int context = 0;
    addObserver(&outer, &recorder, QStringList{"inner.level"}, kNewAndOld, &context);

    first.setLevel(2);
    outer.setInner(&second);
    first.setLevel(3); // no longer on the path
    second.setLevel(6);
    outer.setInner(nullptr);

    // Replacing the inner object reports the levels at the path's end, 2 from first and 5 from
    // second, not the objects themselves. The change to 3 is absent, since first had left the
    // path. A null link makes the new value invalid but still notifies.
    const QVariantMap expected[] = {change(1, 2), change(2, 5), change(5, 6), change(6, QVariant())};
    ASSERT_EQ(recorder.heard.size(), std::size(expected));
    for (std::size_t i = 0; i < recorder.heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorder.heard[i].keyPath, "inner.level");
        // The object reported is the one registered on, even when the change happened in the
        // Inner.
        EXPECT_EQ(recorder.heard[i].object, &outer);
        EXPECT_EQ(recorder.heard[i].context, &context);
        EXPECT_EQ(recorder.heard[i].change, expected[i]);
    }

    removeObserver(&outer, &recorder, QStringList{"inner.level"});
    outer.setInner(&first);
    first.setLevel(4);
    EXPECT_EQ(recorder.heard.size(), std::size(expected));
}

TEST(KeyPathObservation, RegistersEachPathOfTheCollectionWithTheOptionsGiven)
{
    Inner inner(1);
    Outer outer;
    outer.setInner(&inner);
    ObservationRecorder recorder;
    struct Case { const char* what; unsigned options; QStringList keys; };
    // The options decide only which keys the change map has. With neither option the observer is
    // still notified, with an empty map.
    const Case cases[] = {
        {"new", kKeyValueObservingOptionNew, {"new"}},
        {"old", kKeyValueObservingOptionOld, {"old"}},
        {"neither", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.heard.clear();
        // A map gives its keys.
        addObserver(&outer, &recorder, QVariantMap{{"name", 0}, {"inner.level", 0}}, c.options, nullptr);
        outer.setName(QStringLiteral("n"));
        inner.setLevel(inner.level() + 1);
        removeObserver(&outer, &recorder, QStringList{"name", "inner.level"});
        // Comes after the removal, so the count of 2 below also proves that this change went
        // unheard.
        outer.setName(QStringLiteral("m"));
        ASSERT_EQ(recorder.heard.size(), 2u);
        EXPECT_EQ(recorder.heard[0].keyPath, "name");
        EXPECT_EQ(recorder.heard[1].keyPath, "inner.level");
        EXPECT_EQ(recorder.heard[0].change.keys(), c.keys);
    }
}

// Each registration is removed on its own, the latest first.
TEST(KeyPathObservation, ARemovalEndsOneOfTwoRegistrations)
{
    Outer outer;
    ObservationRecorder recorder;
    int first = 0;
    int second = 0;
    addObserver(&outer, &recorder, QStringList{"name"}, kKeyValueObservingOptionNew, &first);
    addObserver(&outer, &recorder, QStringList{"name"}, kKeyValueObservingOptionNew, &second);
    // Names no context, so the latest registration goes and the one with &first stays.
    removeObserver(&outer, &recorder, QStringList{"name"});
    outer.setName(QStringLiteral("once"));
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].context, &first);
    removeObserver(&outer, &recorder, QStringList{"name"});
    outer.setName(QStringLiteral("never"));
    EXPECT_EQ(recorder.heard.size(), 1u);
}

TEST(KeyPathObservation, EndsWithTheObservedObject)
{
    ObservationRecorder recorder;
    Inner inner;
    {
        // Outer is destroyed at the end of this block while the Inner and the recorder live on.
        // The connection to the Inner must end with it, or the setLevel() below would still be
        // heard.
        Outer outer;
        outer.setInner(&inner);
        addObserver(&outer, &recorder, QStringList{"inner.level"}, kNewAndOld, nullptr);
    }
    inner.setLevel(3);
    EXPECT_TRUE(recorder.heard.empty());
}

TEST(TableDrivenObservation, RegistersEveryObjectAndKeyPathOfTheTable)
{
    Inner inner;
    Outer outer;
    outer.setInner(&inner);
    ObservationRecorder recorder;
    // An object may appear in several rows, and a row without paths registers nothing. The Inner
    // is thus watched twice, through Outer and directly.
    recorder.table = QList<ObservedKeyPaths>{{&outer, {"name", "inner.level"}}, {&inner, {}}, {&inner, {"level"}}};
    registerObservedObjectsAndKeyPaths(&recorder);
    inner.setLevel(7);
    outer.setName(QStringLiteral("n"));

    // setLevel(7) is heard twice, in the order of registration, and setName() once.
    ASSERT_EQ(recorder.heard.size(), 3u);
    EXPECT_EQ(recorder.heard[0].keyPath, "inner.level");
    EXPECT_EQ(recorder.heard[0].object, &outer);
    EXPECT_EQ(recorder.heard[1].keyPath, "level");
    EXPECT_EQ(recorder.heard[1].object, &inner);
    // Both values are there, so registration from the table asks for new and old; the context
    // below is null.
    EXPECT_EQ(recorder.heard[1].change, change(0, 7));
    EXPECT_EQ(recorder.heard[1].context, nullptr);
    EXPECT_EQ(recorder.heard[2].keyPath, "name");

    unregisterObservedObjectsAndKeyPaths(&recorder);
    inner.setLevel(8);
    outer.setName(QStringLiteral("m"));
    EXPECT_EQ(recorder.heard.size(), 3u);
}

TEST(TableDrivenObservation, WithoutATableDoesNothing)
{
    ObservationRecorder recorder;
    registerObservedObjectsAndKeyPaths(&recorder);
    unregisterObservedObjectsAndKeyPaths(&recorder);
    EXPECT_TRUE(recorder.heard.empty());
}

TEST(KeyPathObservation, OfTheUserDefaultsGoesByKey)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    ObservationRecorder recorder;
    int context = 0;
    addObserver(&defaults, &recorder, QStringList{"observed_by_path"}, kNewAndOld, &context);
    defaults.setObject(1, "observed_by_path");
    // Removed before the key is cleared, so that the clean-up is not heard. The defaults object is
    // shared, so the key must not be left behind.
    removeObserver(&defaults, &recorder, QStringList{"observed_by_path"});
    defaults.removeObjectForKey("observed_by_path");
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].context, &context);
    EXPECT_EQ(recorder.heard[0].change.value("new").toInt(), 1);
}

} // namespace

#include "test_key_path_observation.moc"

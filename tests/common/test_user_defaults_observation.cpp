#include "Common/UserDefaultsObservation.h"
#include "platform/UserDefaults.h"

#include "ObservationRecorder.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(UserDefaultsObservation, EachKeyOfTheDictionaryIsObservedUntilUnregistered)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QVariantMap keys = {{"observed_tolerance", QVariant(2.5f)}};
    defaults.registerDefaults(keys);
    ObservationRecorder recorder;
    KPExtras::registerObservedUserDefaults(&recorder, keys);

    defaults.setFloat(3.0f, "observed_tolerance");
    defaults.setFloat(1.0f, "unobserved_key");
    ASSERT_EQ(recorder.heard.size(), 1u);
    const HeardChange& heard = recorder.heard[0];
    EXPECT_EQ(heard.keyPath, "observed_tolerance");
    EXPECT_EQ(heard.object, &defaults);
    EXPECT_EQ(heard.context, &defaults);
    EXPECT_EQ(heard.change.value("old").toFloat(), 2.5f);
    EXPECT_EQ(heard.change.value("new").toFloat(), 3.0f);

    KPExtras::unregisterObservedUserDefaults(&recorder, keys);
    defaults.setFloat(4.0f, "observed_tolerance");
    EXPECT_EQ(recorder.heard.size(), 1u);
    defaults.removeObjectForKey("observed_tolerance");
    defaults.removeObjectForKey("unobserved_key");
}

TEST(UserDefaultsObservation, TakesTheKeysOfAnyCollection)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    struct Case { const char* what; QVariant keys; };
    const Case cases[] = {
        {"list", QVariantList{QStringLiteral("listed_key")}},
        {"string list", QStringList{QStringLiteral("listed_key")}},
        {"set", QVariant::fromValue(QSet<QString>{QStringLiteral("listed_key")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObservationRecorder recorder;
        KPExtras::registerObservedUserDefaults(&recorder, c.keys);
        defaults.setObject(1, "listed_key");
        KPExtras::unregisterObservedUserDefaults(&recorder, c.keys);
        defaults.removeObjectForKey("listed_key");
        ASSERT_EQ(recorder.heard.size(), 1u);
        EXPECT_EQ(recorder.heard[0].keyPath, "listed_key");
    }
}

} // namespace

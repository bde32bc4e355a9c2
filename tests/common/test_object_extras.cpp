#include "Common/ObjectExtras.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantHash>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cstddef>

using namespace KPExtras;

namespace {

const QVariant kNullPlaceholder = QVariant::fromValue(nullptr);

TEST(Emptiness, TellsNoObjectNoElementsNoCharactersAndThePlaceholderFromTheRest)
{
    QObject object;
    struct Case { const char* what; QVariant value; bool empty, nilOrNull; };
    const Case cases[] = {
        {"no object", QVariant(), true, true},
        {"null object pointer", QVariant::fromValue<QObject*>(nullptr), true, true},
        {"null placeholder", kNullPlaceholder, true, true},
        {"empty string", QString(), true, false},
        {"empty byte array", QByteArray(), true, false},
        {"empty list", QVariantList(), true, false},
        {"empty string list", QStringList(), true, false},
        {"empty map", QVariantMap(), true, false},
        {"empty hash", QVariantHash(), true, false},
        {"empty list of URLs", QVariant::fromValue(QList<QUrl>()), true, false},
        {"one-letter string", QStringLiteral("a"), false, false},
        {"byte", QByteArray("a"), false, false},
        {"number 0", 0, false, false},
        {"false", false, false, false},
        {"one-element list", QVariantList{QVariant()}, false, false},
        {"list holding the placeholder", QVariantList{kNullPlaceholder}, false, false},
        {"one-entry map", QVariantMap{{"k", 1}}, false, false},
        {"URL", QUrl(QStringLiteral("file:///tmp")), false, false},
        {"object", QVariant::fromValue(&object), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsEmpty(c.value), c.empty);
        EXPECT_EQ(isNotEmpty(c.value), !c.empty);
        EXPECT_EQ(IsNilOrNSNull(c.value), c.nilOrNull);
    }
}

TEST(Emptiness, OnlyNoObjectIsNil)
{
    EXPECT_TRUE(IsNil(QVariant()));
    EXPECT_TRUE(IsNil(QVariant::fromValue<QObject*>(nullptr)));
    EXPECT_FALSE(IsNil(kNullPlaceholder));
    EXPECT_FALSE(IsNil(QString()));
    EXPECT_FALSE(IsNil(0));
}

TEST(FirstObject, IsElementZeroOrNoObject)
{
    EXPECT_FALSE(firstObject({}).isValid());
    EXPECT_EQ(firstObject({QStringLiteral("a"), 2}), QVariant(QStringLiteral("a")));
    // A placeholder at the front is an object, not no object.
    const QVariant first = firstObject({kNullPlaceholder, 2});
    EXPECT_TRUE(first.isValid());
    EXPECT_TRUE(IsNilOrNSNull(first));
}

TEST(Emptiness, OfATypedListIsThatOfTheListInAQVariant)
{
    const QUrl file(QStringLiteral("file:///tmp/a.cxf"));
    EXPECT_TRUE(IsEmpty(QList<QUrl>()));
    EXPECT_FALSE(isNotEmpty(QList<QUrl>()));
    EXPECT_FALSE(IsEmpty(QList<QUrl>{file}));
    EXPECT_TRUE(isNotEmpty(QList<QUrl>{file}));
    EXPECT_EQ(firstObject(QList<QUrl>()), std::nullopt);
    EXPECT_EQ(firstObject(QList<QUrl>{file, QUrl()}), file);
}

TEST(ObjectIn, IsTheQObjectAValueHolds)
{
    QObject object;
    EXPECT_EQ(objectIn(QVariant::fromValue(&object)), &object);
    EXPECT_EQ(objectIn(QVariant::fromValue<QObject*>(nullptr)), nullptr);
    EXPECT_EQ(objectIn(QVariant()), nullptr);
    EXPECT_EQ(objectIn(QStringLiteral("text")), nullptr);
}

} // namespace

/*
 * Checks helpers for Qt's variant collections: deep copies, shared runs at either end, common
 * string prefixes, reversal and enumeration. The copy tests nest shared pointers in lists and
 * maps, then compare addresses with the original to tell duplicated elements from shared ones. The
 * remaining tests are mostly tables of inputs and expected results.
 */
#include "Common/CollectionExtras.h"

#include <QSet>
#include <QStringList>
#include <QVariantHash>

#include <gtest/gtest.h>

#include <memory>

using namespace KPExtras;

namespace {

// A value shared by reference, as a document model or a cache entry is.
struct Counter : Copyable {
    explicit Counter(int start) : value(start) {}
    // The copy has the same value at a new address, which is what the comparisons below rely on.
    std::shared_ptr<Copyable> copy() const override { return std::make_shared<Counter>(value); }
    int value;
};

// Shares ownership with the variant instead of copying, so comparing two results compares
// identity, and a write through one reaches the element in the collection. The cast is unchecked:
// the element has to hold a Counter.
std::shared_ptr<Counter> counterIn(const QVariant& element)
{
    return std::static_pointer_cast<Counter>(element.value<std::shared_ptr<Copyable>>());
}

// Wrapped as a pointer to the base type, because counterIn asks the variant for exactly that type.
QVariant shared(int start) { return QVariant::fromValue(std::shared_ptr<Copyable>(std::make_shared<Counter>(start))); }

TEST(DeepCopy, GivesEachReferenceElementItsOwnCopyAtEveryDepth)
{
    QObject identity;
    // Counters sit at three depths: in the list, in a list inside a map, and one list deeper. A
    // copy that stops early fails at one of them.
    const QVariantList original = {
        QStringLiteral("text"), 3, shared(1), QVariant::fromValue(&identity),
        QVariantMap{{"list", QVariantList{shared(2), QVariantList{shared(3)}}}},
    };
    // The pointer type also selects the list overloads, since both functions accept maps too.
    struct Case { const char* what; QVariantList (*copy)(const QVariantList&); };
    const Case cases[] = {{"deepCopy", &deepCopy}, {"deepMutableCopy", &deepMutableCopy}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVariantList copy = c.copy(original);
        ASSERT_EQ(copy.size(), original.size());
        EXPECT_EQ(copy.at(0), original.at(0));
        EXPECT_EQ(copy.at(1), original.at(1));
        EXPECT_NE(counterIn(copy.at(2)), counterIn(original.at(2)));
        EXPECT_EQ(counterIn(copy.at(2))->value, 1);
        // An object with identity is not copied: the copy refers to the same one.
        EXPECT_EQ(copy.at(3).value<QObject*>(), &identity);
        const QVariantList nested = copy.at(4).toMap().value("list").toList();
        const QVariantList nestedOriginal = original.at(4).toMap().value("list").toList();
        EXPECT_NE(counterIn(nested.at(0)), counterIn(nestedOriginal.at(0)));
        EXPECT_NE(counterIn(nested.at(1).toList().at(0)), counterIn(nestedOriginal.at(1).toList().at(0)));

        // Changes the copy in two ways, through a shared element and by replacing a slot; the
        // original must show neither.
        counterIn(copy.at(2))->value = 10;
        copy[0] = QStringLiteral("changed");
        EXPECT_EQ(counterIn(original.at(2))->value, 1);
        EXPECT_EQ(original.at(0), QVariant(QStringLiteral("text")));
    }
    // A plain copy shares the referenced element.
    const QVariantList plain = original;
    EXPECT_EQ(counterIn(plain.at(2)), counterIn(original.at(2)));
}

TEST(DeepCopy, OfAMapCopiesItsValues)
{
    const QVariantMap original = {{"a", shared(1)}, {"b", QVariantList{shared(2)}}, {"c", 2.5}};
    for (const QVariantMap& copy : {deepCopy(original), deepMutableCopy(original)}) {
        EXPECT_EQ(copy.keys(), original.keys());
        EXPECT_NE(counterIn(copy.value("a")), counterIn(original.value("a")));
        EXPECT_EQ(counterIn(copy.value("a"))->value, 1);
        EXPECT_NE(counterIn(copy.value("b").toList().at(0)), counterIn(original.value("b").toList().at(0)));
        EXPECT_EQ(copy.value("c"), QVariant(2.5));
    }
}

TEST(Intersections, AreTheCommonLeadingAndTrailingRuns)
{
    using Run = std::optional<QVariantList>;
    struct Case { const char* what; QVariantList receiver, other; Run fromFirst, fromLast; };
    // Runs from the end align the last elements whatever the lengths: {1, 2, 3} and {0, 9, 2, 3}
    // pair 3 with 3, 2 with 2, then stop at 1 and 9, giving {2, 3} in forward order. No common run
    // is nullopt, not an empty list.
    const Case cases[] = {
        {"leading run", {1, 2, 3}, {1, 2, 4}, QVariantList{1, 2}, std::nullopt},
        {"first pair differs", {1, 2, 3}, {0, 2, 3}, std::nullopt, QVariantList{2, 3}},
        {"trailing run of a longer other", {1, 2, 3}, {0, 9, 2, 3}, std::nullopt, QVariantList{2, 3}},
        {"last pair differs", {1, 2, 3}, {9, 2, 3, 4}, std::nullopt, std::nullopt},
        {"equal", {1, 2}, {1, 2}, QVariantList{1, 2}, QVariantList{1, 2}},
        {"shorter other", {1, 2, 3}, {1}, QVariantList{1}, std::nullopt},
        {"empty receiver", {}, {1}, std::nullopt, std::nullopt},
        {"empty other", {1}, {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(intersectionFromFirst(c.receiver, c.other), c.fromFirst);
        EXPECT_EQ(intersectionFromLast(c.receiver, c.other), c.fromLast);
    }
}

TEST(LongestCommonPrefix, ComparesCodeUnitsOfEveryString)
{
    struct Case { const char* what; QVariantList strings; QString prefix; };
    // The shortest string bounds the result: abc, abcd and a share only a. A single element that
    // isn't a string empties the result. Because code units are compared, a prefix can end in a
    // lone high surrogate.
    const Case cases[] = {
        {"common start", {QStringLiteral("abc"), QStringLiteral("abd")}, QStringLiteral("ab")},
        {"different start", {QStringLiteral("abc"), QStringLiteral("xbc")}, QString()},
        {"empty string first", {QString(), QStringLiteral("abc")}, QString()},
        {"shorter string later", {QStringLiteral("abc"), QStringLiteral("abcd"), QStringLiteral("a")}, QStringLiteral("a")},
        {"one string", {QStringLiteral("abc")}, QStringLiteral("abc")},
        {"only a number", {7}, QString()},
        {"equal", {QStringLiteral("abc"), QStringLiteral("abc")}, QStringLiteral("abc")},
        {"case differs", {QStringLiteral("Abc"), QStringLiteral("abc")}, QString()},
        {"a number among strings", {QStringLiteral("abc"), 7}, QString()},
        // U+1F600 and U+1F601 share their first UTF-16 code unit.
        {"half a surrogate pair", {QStringLiteral("x\U0001F600"), QStringLiteral("x\U0001F601")},
         QStringLiteral("x") + QChar(0xD83D)},
        {"empty list", {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString prefix = longestCommonPrefixForStrings(c.strings);
        EXPECT_EQ(prefix, c.prefix);
        // QString treats null and empty as equal, so the comparison above can't show that a
        // missing prefix comes back empty but not null.
        EXPECT_FALSE(prefix.isNull());
    }
}

TEST(Reversal, KeepsTheElementsInReverseOrder)
{
    const QVariantList list = {1, QStringLiteral("two"), 3.0};
    const QVariantList reversed = {3.0, QStringLiteral("two"), 1};
    EXPECT_EQ(reversedArray(list), reversed);
    EXPECT_EQ(reversedMutableArray(list), reversed);
    EXPECT_TRUE(reversedArray({}).isEmpty());
}

TEST(EnumeratedElements, AreAListsOrASetsElementsAndAMapsKeys)
{
    struct Case { const char* what; QVariant collection; QVariantList elements; };
    // QMap sorts its keys, so b and a come out as a, b. QHash and QSet promise no order, which is
    // why their cases hold one element. A string isn't enumerated by character; like a number or
    // an invalid variant, it yields nothing.
    const Case cases[] = {
        {"map", QVariantMap{{"b", 1}, {"a", 2}}, {QStringLiteral("a"), QStringLiteral("b")}},
        {"hash", QVariantHash{{"k", 1}}, {QStringLiteral("k")}},
        {"list", QVariantList{3, 1}, {3, 1}},
        {"string list", QStringList{QStringLiteral("k")}, {QStringLiteral("k")}},
        {"set", QVariant::fromValue(QSet<QString>{QStringLiteral("k")}), {QStringLiteral("k")}},
        {"string", QStringLiteral("key"), {}},
        {"number", 1, {}},
        {"no object", QVariant(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(enumeratedElements(c.collection), c.elements);
    }
}

} // namespace

/*
 * Copies, lists and compares collections held in variants. deepCopy and deepCopyOfElement call
 * each other to go down through nested lists and maps until they reach an element that is neither.
 * The mutable forms hand on to the plain ones, since Qt's containers are values that the caller
 * may change freely.
 */
#include "Common/CollectionExtras.h"

#include <QAssociativeIterable>
#include <QMetaType>
#include <QSequentialIterable>

#include <algorithm>

namespace {

using SharedCopyable = std::shared_ptr<Copyable>;

// The type must match exactly: a QStringList, say, is returned as it is. A shared Copyable is
// copied through its own copy(), so that the two collections do not share the object.
QVariant deepCopyOfElement(const QVariant& element)
{
    const QMetaType type = element.metaType();
    if (type == QMetaType::fromType<QVariantList>())
        return KPExtras::deepCopy(element.value<QVariantList>());
    if (type == QMetaType::fromType<QVariantMap>())
        return KPExtras::deepCopy(element.value<QVariantMap>());
    if (type == QMetaType::fromType<SharedCopyable>()) {
        const SharedCopyable shared = element.value<SharedCopyable>();
        // A null pointer stays an element of the same type, so the copy keeps its length and
        // positions.
        return QVariant::fromValue(shared ? shared->copy() : SharedCopyable());
    }
    return element;
}

} // namespace

namespace KPExtras {

QVariantList enumeratedElements(const QVariant& collection)
{
    QVariantList elements;
    // Text and bytes count as single values and give no elements, not their characters.
    if (collection.metaType() == QMetaType::fromType<QString>() ||
        collection.metaType() == QMetaType::fromType<QByteArray>())
        return elements;
    // A map gives its keys, not its values. A variant that is no collection gives an empty list.
    if (collection.canConvert<QAssociativeIterable>()) {
        const QAssociativeIterable map = collection.value<QAssociativeIterable>();
        for (auto it = map.begin(); it != map.end(); ++it)
            elements.append(it.key());
    } else if (collection.canConvert<QSequentialIterable>()) {
        for (const QVariant& element : collection.value<QSequentialIterable>())
            elements.append(element);
    }
    return elements;
}

QVariantList deepCopy(const QVariantList& receiver)
{
    QVariantList copy;
    copy.reserve(receiver.size());
    for (const QVariant& element : receiver)
        copy.append(deepCopyOfElement(element));
    return copy;
}

QVariantMap deepCopy(const QVariantMap& receiver)
{
    QVariantMap copy;
    for (auto it = receiver.begin(); it != receiver.end(); ++it)
        copy.insert(it.key(), deepCopyOfElement(it.value()));
    return copy;
}

QVariantList deepMutableCopy(const QVariantList& receiver) { return deepCopy(receiver); }

QVariantMap deepMutableCopy(const QVariantMap& receiver) { return deepCopy(receiver); }

std::optional<QVariantList> intersectionFromFirst(const QVariantList& receiver, const QVariantList& other)
{
    const qsizetype shorter = std::min(receiver.size(), other.size());
    qsizetype run = 0;
    // [1, 2, 3] and [1, 2, 4] agree for a run of 2 and give [1, 2]. An empty list, or a difference
    // at the first element, gives none.
    while (run < shorter && receiver.at(run) == other.at(run))
        ++run;
    if (run == 0)
        return std::nullopt;
    return receiver.first(run);
}

std::optional<QVariantList> intersectionFromLast(const QVariantList& receiver, const QVariantList& other)
{
    const qsizetype shorter = std::min(receiver.size(), other.size());
    qsizetype run = 0;
    // Counts back from each list's own end, so the lengths may differ: [1, 2, 3] and [9, 3] match
    // at 3, then 2 meets 9, and the result is [3]. The order of the elements is kept.
    while (run < shorter && receiver.at(receiver.size() - 1 - run) == other.at(other.size() - 1 - run))
        ++run;
    if (run == 0)
        return std::nullopt;
    return receiver.last(run);
}

QString longestCommonPrefixForStrings(const QVariantList& receiver)
{
    if (receiver.isEmpty())
        return QStringLiteral("");
    auto textOf = [](const QVariant& element) {
        // An element that is not a string becomes an empty one, which makes the whole prefix
        // empty.
        return element.metaType() == QMetaType::fromType<QString>() ? element.toString() : QString();
    };
    QStringList strings;
    strings.reserve(receiver.size());
    for (const QVariant& element : receiver)
        strings.append(textOf(element));
    // There is at least one string, as the empty list has returned above.
    const QString& first = strings.first();
    qsizetype length = 0;
    for (;; ++length) {
        // The first string is itself tested first, and all_of stops at a failure, so
        // first.at(length) stays in range. "flower" and "flow" agree up to length 4, where the
        // second runs out, and give "flow".
        const bool allHaveIt = std::all_of(strings.begin(), strings.end(), [&](const QString& s) {
            return length < s.size() && s.at(length) == first.at(length);
        });
        if (!allHaveIt)
            break;
    }
    return length == 0 ? QStringLiteral("") : first.first(length);
}

QVariantList reversedArray(const QVariantList& receiver) { return QVariantList(receiver.rbegin(), receiver.rend()); }

QVariantList reversedMutableArray(const QVariantList& receiver) { return reversedArray(receiver); }

} // namespace KPExtras

// Copies, common runs, common prefixes and reversal of lists and maps.
//
// Qt's containers are copy-on-write values: a plain copy of a QVariantList is
// already independent of the original, and one and the same type serves as
// the mutable and the immutable collection. So the mutable and the immutable
// variants below answer the same, and a deep copy differs from a plain copy
// only where an element is shared by reference: a Copyable element is
// copied; a QObject* element (an object with identity, which cannot be
// copied) and any other pointer stay the same reference in the copy.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

// An element held by reference, as std::shared_ptr<Copyable> in a QVariant:
// collections that hold it share it until a deep copy gives the copy its own.
class Copyable {
public:
    virtual ~Copyable() = default;
    virtual std::shared_ptr<Copyable> copy() const = 0;
};

namespace KPExtras {

// The elements of a list or a set, the keys of a map, in the collection's own
// order; nothing for anything else.
QVariantList enumeratedElements(const QVariant& collection);

// Nested lists and maps are copied in depth, Copyable elements copied.
QVariantList deepCopy(const QVariantList& receiver);
QVariantMap deepCopy(const QVariantMap& receiver);
// The same as deepCopy: every Qt container is mutable.
QVariantList deepMutableCopy(const QVariantList& receiver);
QVariantMap deepMutableCopy(const QVariantMap& receiver);

// The common leading run of equal elements, taken from the receiver; none when
// the first pair differs or either list is empty.
std::optional<QVariantList> intersectionFromFirst(const QVariantList& receiver, const QVariantList& other);
// The common trailing run, in the receiver's order; none when the last pair
// differs or either list is empty.
std::optional<QVariantList> intersectionFromLast(const QVariantList& receiver, const QVariantList& other);

// Compared by UTF-16 code unit, case-sensitive; an element that is no string
// counts as the empty string. Never null.
QString longestCommonPrefixForStrings(const QVariantList& receiver);

QVariantList reversedArray(const QVariantList& receiver);
// The same as reversedArray: every Qt container is mutable.
QVariantList reversedMutableArray(const QVariantList& receiver);

} // namespace KPExtras

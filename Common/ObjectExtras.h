// Emptiness tests and collection helpers over QVariant, which holds any
// object. An invalid QVariant, or one holding a null object pointer, is no
// object at all; a QVariant holding std::nullptr_t is the null placeholder,
// an object that stands for none where an object must be (in collections).
#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

#include <optional>

class QObject;

// True for no object: an invalid QVariant or a null object pointer.
bool IsNil(const QVariant& object);
// The QObject a value holds (any pointer to a QObject subclass), or none.
QObject* objectIn(const QVariant& value);
// True for no object, a collection with no elements, a string or byte array
// with no characters, and the null placeholder.
bool IsEmpty(const QVariant& object);
// True for no object and the null placeholder.
bool IsNilOrNSNull(const QVariant& object);
// A typed list, which a QVariant holds only through fromValue.
template <class T>
bool IsEmpty(const QList<T>& object)
{
    return IsEmpty(QVariant::fromValue(object));
}

namespace KPExtras {

// The negation of IsEmpty: false for no object as well; numbers and other
// objects without a count or a length are not empty.
bool isNotEmpty(const QVariant& receiver);
template <class T>
bool isNotEmpty(const QList<T>& receiver)
{
    return isNotEmpty(QVariant::fromValue(receiver));
}

// Element 0, or no object for an empty list.
QVariant firstObject(const QVariantList& receiver);
template <class T>
std::optional<T> firstObject(const QList<T>& receiver)
{
    return receiver.isEmpty() ? std::nullopt : std::optional<T>(receiver.first());
}

} // namespace KPExtras

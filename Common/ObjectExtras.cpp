#include "Common/ObjectExtras.h"

#include <QAssociativeIterable>
#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QSequentialIterable>
#include <QString>

#include <cstddef>
#include <optional>

namespace {

bool isNullPlaceholder(const QVariant& object) { return object.metaType() == QMetaType::fromType<std::nullptr_t>(); }

bool isText(const QVariant& object)
{
    return object.metaType() == QMetaType::fromType<QString>() ||
           object.metaType() == QMetaType::fromType<QByteArray>();
}

// The element count of a list, set or map. Qt can iterate strings and byte
// arrays too, but they have a length, not a count.
std::optional<qsizetype> countOf(const QVariant& object)
{
    if (isText(object))
        return std::nullopt;
    if (object.canConvert<QSequentialIterable>())
        return object.value<QSequentialIterable>().size();
    if (object.canConvert<QAssociativeIterable>())
        return object.value<QAssociativeIterable>().size();
    return std::nullopt;
}

std::optional<qsizetype> lengthOf(const QVariant& object)
{
    if (object.metaType() == QMetaType::fromType<QString>())
        return object.value<QString>().size();
    if (object.metaType() == QMetaType::fromType<QByteArray>())
        return object.value<QByteArray>().size();
    return std::nullopt;
}

} // namespace

bool IsNil(const QVariant& object)
{
    return !object.isValid() || (object.metaType().flags().testFlag(QMetaType::IsPointer) && object.isNull());
}

QObject* objectIn(const QVariant& value)
{
    return value.metaType().flags().testFlag(QMetaType::PointerToQObject) ? value.value<QObject*>() : nullptr;
}

bool IsEmpty(const QVariant& object)
{
    return IsNil(object) || countOf(object) == 0 || lengthOf(object) == 0 || isNullPlaceholder(object);
}

bool IsNilOrNSNull(const QVariant& object) { return IsNil(object) || isNullPlaceholder(object); }

namespace KPExtras {

// No object gives false here as well, so the negation holds throughout.
bool isNotEmpty(const QVariant& receiver) { return !IsEmpty(receiver); }

QVariant firstObject(const QVariantList& receiver) { return receiver.isEmpty() ? QVariant() : receiver.first(); }

} // namespace KPExtras

#include "Common/ObjectDescription.h"

#include "Common/ObjectExtras.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

namespace {

bool isMap(QMetaType type)
{
    return type == QMetaType::fromType<QVariantMap>() || type == QMetaType::fromType<QVariantHash>();
}

bool isList(QMetaType type)
{
    return type == QMetaType::fromType<QVariantList>() || type == QMetaType::fromType<QStringList>();
}

bool isNumber(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The text of what is neither a collection nor a placeholder.
QString textOfSingleValue(const QVariant& value)
{
    QString text;
    if (const QObject* object = objectIn(value))
        QDebug(&text).nospace() << object;
    else if (value.canConvert<QString>())
        text = value.toString();
    else
        QDebug(&text).nospace().noquote() << value;
    return text;
}

} // namespace

namespace KPExtras {

QJsonValue jsonOf(const QVariant& value)
{
    const QMetaType type = value.metaType();
    if (IsNilOrNSNull(value))
        return QJsonValue::Null;
    if (isMap(type)) {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), jsonOf(it.value()));
        return object;
    }
    if (isList(type)) {
        QJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(jsonOf(element));
        return array;
    }
    if (type == QMetaType::fromType<bool>())
        return value.toBool();
    if (isNumber(type))
        return QJsonValue::fromVariant(value);
    return textOfSingleValue(value);
}

QString descriptionOf(const QVariant& value)
{
    if (IsNil(value))
        return QStringLiteral("(null)");
    if (IsNilOrNSNull(value))
        return QStringLiteral("<null>");
    if (isMap(value.metaType()))
        return QString::fromUtf8(QJsonDocument(jsonOf(value).toObject()).toJson(QJsonDocument::Compact));
    if (isList(value.metaType()))
        return QString::fromUtf8(QJsonDocument(jsonOf(value).toArray()).toJson(QJsonDocument::Compact));
    return textOfSingleValue(value);
}

} // namespace KPExtras

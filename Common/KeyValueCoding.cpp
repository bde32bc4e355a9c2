#include "Common/KeyValueCoding.h"

#include "Common/ObjectExtras.h"

#include <QObject>
#include <QStringList>

namespace {

// The object that holds the path's last property, or none.
QObject* ownerOfLastKey(const QObject* object, const QStringList& keys)
{
    QObject* owner = const_cast<QObject*>(object);
    for (qsizetype i = 0; owner && i + 1 < keys.size(); ++i)
        owner = objectIn(owner->property(keys.at(i).toUtf8().constData()));
    return owner;
}

} // namespace

namespace KPExtras {

QVariant valueForKeyPath(const QObject* object, const QString& keyPath)
{
    const QStringList keys = keyPath.split(QLatin1Char('.'));
    const QObject* owner = ownerOfLastKey(object, keys);
    return owner ? owner->property(keys.last().toUtf8().constData()) : QVariant();
}

bool setValueForKeyPath(QObject* object, const QString& keyPath, const QVariant& value)
{
    const QStringList keys = keyPath.split(QLatin1Char('.'));
    QObject* owner = ownerOfLastKey(object, keys);
    if (!owner)
        return false;
    const QByteArray key = keys.last().toUtf8();
    // Setting an undeclared name would add a dynamic property instead.
    if (owner->metaObject()->indexOfProperty(key.constData()) < 0)
        return false;
    return owner->setProperty(key.constData(), value);
}

} // namespace KPExtras

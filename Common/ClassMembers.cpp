/*
 * Lists what an object's own class declares to Qt's meta-object system and picks property names
 * out by prefix or suffix. Both public functions take the names from the same helper.
 */
#include "Common/ClassMembers.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QStringList>

namespace {

QStringList ownPropertyNames(const QMetaObject& type)
{
    QStringList names;
    // Indexes below propertyOffset() belong to superclasses; starting there leaves out QObject's
    // objectName, for one.
    for (int i = type.propertyOffset(); i < type.propertyCount(); ++i)
        names.append(QString::fromUtf8(type.property(i).name()));
    return names;
}

QStringList ownMethodSignatures(const QMetaObject& type)
{
    QStringList signatures;
    for (int i = type.methodOffset(); i < type.methodCount(); ++i)
        signatures.append(QString::fromUtf8(type.method(i).methodSignature()));
    return signatures;
}

QStringList dynamicPropertyNames(const QObject& object)
{
    QStringList names;
    for (const QByteArray& name : object.dynamicPropertyNames())
        names.append(QString::fromUtf8(name));
    return names;
}

} // namespace

namespace KPExtras {

QVariantMap classIntrospection(const QObject& receiver)
{
    // metaObject() is virtual, so this is the run-time class, or its nearest superclass with
    // Q_OBJECT.
    const QMetaObject& type = *receiver.metaObject();
    return {
        {QStringLiteral("ivars"), dynamicPropertyNames(receiver)},
        {QStringLiteral("properties"), ownPropertyNames(type)},
        {QStringLiteral("methods"), ownMethodSignatures(type)},
    };
}

std::optional<QSet<QString>> propertiesWithPrefix(const QObject& receiver, const QString& prefix,
                                                  const QString& suffix)
{
    const QStringList names = ownPropertyNames(*receiver.metaObject());
    // A class without properties differs from one where nothing matches, which gives an empty set.
    if (names.isEmpty())
        return std::nullopt;
    QSet<QString> matching;
    for (const QString& name : names) {
        // startsWith and endsWith accept an empty string for any name, hence the tests for
        // emptiness.
        if ((!prefix.isEmpty() && name.startsWith(prefix)) || (!suffix.isEmpty() && name.endsWith(suffix)))
            matching.insert(name);
    }
    return matching;
}

} // namespace KPExtras

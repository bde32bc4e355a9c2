// What the meta-object system tells of an object's own class, its
// superclasses left out.
#pragma once

#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

class QObject;

namespace KPExtras {

// {"ivars", "properties", "methods"}, each a QStringList in the meta-object's
// order. C++ keeps no run-time list of data members, so "ivars" holds the
// variables the object itself carries at run time: its dynamic properties.
// Methods are signals, slots and invokable methods by signature,
// "name(Type,Type)".
QVariantMap classIntrospection(const QObject& receiver);

// The union of the class's own property names that begin with the prefix and
// of those that end with the suffix, literally and case-sensitively; an empty
// or null prefix or suffix matches nothing. None when the class declares no
// properties.
std::optional<QSet<QString>> propertiesWithPrefix(const QObject& receiver, const QString& prefix,
                                                  const QString& suffix);

} // namespace KPExtras

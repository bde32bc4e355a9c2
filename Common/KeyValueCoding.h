// Properties reached by key path: "a.b" is property b of the QObject that
// property a of the object holds.
#pragma once

#include <QString>
#include <QVariant>

class QObject;

namespace KPExtras {

// No object when a step names no property or leads to no object.
QVariant valueForKeyPath(const QObject* object, const QString& keyPath);
// False when the path leads to no property or the property refuses the value.
bool setValueForKeyPath(QObject* object, const QString& keyPath, const QVariant& value);

} // namespace KPExtras

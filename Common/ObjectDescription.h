// The text that stands for a value in the log and in descriptions: strings as
// they are, numbers in their shortest form, lists and maps as compact JSON
// with sorted keys, "(null)" for no object and "<null>" for the null
// placeholder.
#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

namespace KPExtras {

QString descriptionOf(const QVariant& value);
// The JSON form of a value: lists, maps, strings, numbers and booleans as
// JSON has them, no object and the placeholder as null, anything else as its
// description.
QJsonValue jsonOf(const QVariant& value);

} // namespace KPExtras

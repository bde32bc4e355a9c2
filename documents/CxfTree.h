// Reading a CxF document's dictionary tree: where one element is expected a
// document may hold several (a list), and an element with attributes where
// text is expected holds its text under "text".
#pragma once

#include "xml/XMLReader.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace cxftree {

// The first of several, or the value itself.
inline QVariant firstOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        return list.isEmpty() ? QVariant() : list.first();
    }
    return value;
}

// Every element of a name: none, one, or a list of them.
inline QVariantList allOf(const QVariant& value)
{
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    return {value};
}

inline QVariantMap elementOf(const QVariant& value) { return firstOf(value).toMap(); }

inline QVariant child(const QVariant& element, const QString& key) { return elementOf(element).value(key); }

inline std::optional<QString> textOf(const QVariant& value)
{
    const QVariant first = firstOf(value);
    if (first.typeId() == QMetaType::QString)
        return first.toString();
    if (first.typeId() == QMetaType::QVariantMap) {
        const QVariant text = first.toMap().value(kXMLReaderTextNodeKey);
        if (text.typeId() == QMetaType::QString)
            return text.toString();
    }
    return std::nullopt;
}

} // namespace cxftree

// Readable failure messages for the reader's trees: GoogleTest prints values it
// does not know as raw bytes.
#pragma once

#include <QJsonDocument>
#include <QVariant>
#include <QVariantMap>

#include <ostream>

inline void PrintTo(const QVariantMap& tree, std::ostream* out)
{
    *out << QJsonDocument::fromVariant(tree).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const QVariant& value, std::ostream* out)
{
    if (!value.isValid())
        *out << "(none)";
    else if (value.typeId() == QMetaType::QString)
        *out << '"' << value.toString().toStdString() << '"';
    else
        *out << QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact).toStdString();
}

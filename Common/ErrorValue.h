// An error as a value: a domain, a code and a user-info map, which may hold
// the error that caused it under kUnderlyingErrorKey.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

inline const QString kUnderlyingErrorKey = QStringLiteral("NSUnderlyingErrorKey");

struct ErrorValue {
    QString domain;
    qint64 code = 0;
    QVariantMap userInfo;

    std::optional<ErrorValue> underlyingError() const;
};

namespace KPExtras {

// The user info with "domain" and "code" set, as compact JSON with sorted
// keys; an underlying error appears as its own such object, so nested errors
// are described in depth.
QString debugDescription(const ErrorValue& error);

} // namespace KPExtras

#include "Common/ErrorValue.h"

#include "Common/ObjectDescription.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject jsonOfError(const Error& error)
{
    QJsonObject description = KPExtras::jsonOf(error.userInfo).toObject();
    description.insert(QStringLiteral("domain"), error.domain);
    description.insert(QStringLiteral("code"), error.code);
    if (const std::optional<Error> underlying = error.underlyingError())
        description.insert(kUnderlyingErrorKey, jsonOfError(*underlying));
    return description;
}

} // namespace

std::optional<Error> Error::underlyingError() const
{
    const QVariant underlying = userInfo.value(kUnderlyingErrorKey);
    if (underlying.metaType() != QMetaType::fromType<Error>())
        return std::nullopt;
    return underlying.value<Error>();
}

namespace KPExtras {

QString debugDescription(const Error& error)
{
    return QString::fromUtf8(QJsonDocument(jsonOfError(error)).toJson(QJsonDocument::Compact));
}

} // namespace KPExtras

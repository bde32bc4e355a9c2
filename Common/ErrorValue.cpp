#include "Common/ErrorValue.h"

#include "Common/ObjectDescription.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject jsonOfError(const ErrorValue& error)
{
    QJsonObject description = KPExtras::jsonOf(error.userInfo).toObject();
    description.insert(QStringLiteral("domain"), error.domain);
    description.insert(QStringLiteral("code"), error.code);
    if (const std::optional<ErrorValue> underlying = error.underlyingError())
        description.insert(kUnderlyingErrorKey, jsonOfError(*underlying));
    return description;
}

} // namespace

std::optional<ErrorValue> ErrorValue::underlyingError() const
{
    const QVariant underlying = userInfo.value(kUnderlyingErrorKey);
    if (underlying.metaType() != QMetaType::fromType<ErrorValue>())
        return std::nullopt;
    return underlying.value<ErrorValue>();
}

namespace KPExtras {

QString debugDescription(const ErrorValue& error)
{
    return QString::fromUtf8(QJsonDocument(jsonOfError(error)).toJson(QJsonDocument::Compact));
}

} // namespace KPExtras

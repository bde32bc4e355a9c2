#include "Common/NotificationLog.h"

#include "Common/ObjectDescription.h"

#include <QDebug>

void KPLogNotification(const std::optional<Notification>& notification)
{
    if (!notification) {
        qWarning().noquote() << "KPLogNotification(nil)";
        return;
    }
    qWarning().noquote() << "Notification:";
    qWarning().noquote() << QStringLiteral("name = %1").arg(notification->name);
    qWarning().noquote() << QStringLiteral("object = %1").arg(KPExtras::descriptionOf(notification->object));
    qWarning().noquote() << QStringLiteral("userInfo = %1").arg(KPExtras::descriptionOf(notification->userInfo));
}

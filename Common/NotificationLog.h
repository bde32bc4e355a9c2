// A notification as a value (its name, the object that sent it, its user
// info) and its record in the log.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// One line for no notification, four for one: a heading, then its name,
// object and user info.
void KPLogNotification(const std::optional<Notification>& notification);

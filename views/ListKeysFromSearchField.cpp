#include "views/ListKeysFromSearchField.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

ListKeysFromSearchField::ListKeysFromSearchField(QLineEdit& field, QAbstractItemView& list)
    : QObject(&field), list_(list)
{
    field.installEventFilter(this);
}

bool ListKeysFromSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(&list_, event);
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

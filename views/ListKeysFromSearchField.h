// A search field over a list: the arrow and page keys pressed in the field
// move through the list while the typing stays in the field.
#pragma once

#include <QObject>

class QAbstractItemView;
class QLineEdit;

class ListKeysFromSearchField : public QObject {
public:
    // Owned by the field; the list must outlive it.
    ListKeysFromSearchField(QLineEdit& field, QAbstractItemView& list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView& list_;
};

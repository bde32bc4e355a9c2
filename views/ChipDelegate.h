// Rows whose colour chip (a QColor decoration) is outlined in the row's text
// colour: a chip as dark as a dark row, or as light as a light one, still shows.
#pragma once

#include <QStyledItemDelegate>

class ChipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

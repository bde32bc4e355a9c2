#include "views/ChipDelegate.h"

#include <QPainter>
#include <QPixmap>

void ChipDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.typeId() != QMetaType::QColor || option->decorationSize.isEmpty())
        return;
    // The text's own colour, which the palette keeps readable on the row.
    const QColor outline = option->palette.color(
        option->state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    QPixmap chip(option->decorationSize);
    chip.fill(decoration.value<QColor>());
    QPainter painter(&chip);
    painter.setPen(QPen(outline, 1));
    painter.drawRect(QRect(QPoint(0, 0), chip.size() - QSize(1, 1)));
    option->icon = QIcon(chip);
}

#include "views/SearchFilter.h"

SearchFilter::SearchFilter(QAbstractItemModel& source, Match match, Order order, QObject* parent)
    : QSortFilterProxyModel(parent), match_(std::move(match)), order_(std::move(order))
{
    setSourceModel(&source);
}

void SearchFilter::setSearchText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    // Built afresh: removing the rows that no longer match, range by range,
    // costs time that grows faster than the rows when the matches lie scattered.
    invalidate();
}

bool SearchFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return text_.isEmpty() || match_(sourceRow, text_);
}

bool SearchFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return order_ ? order_(left.row(), right.row(), left.column()) : QSortFilterProxyModel::lessThan(left, right);
}

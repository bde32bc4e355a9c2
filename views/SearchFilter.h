// The rows of a model that match a search text, for the patch picker and the
// patch table alike. The model is asked directly, without a detour through
// item data, so that a letter typed over many thousand patches filters at once.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include <functional>

class SearchFilter : public QSortFilterProxyModel {
public:
    // Whether the source row matches a search text that is not empty.
    using Match = std::function<bool(int row, const QString& text)>;
    // The order of two source rows by a column; none keeps Qt's order of the item data.
    using Order = std::function<bool(int left, int right, int column)>;

    SearchFilter(QAbstractItemModel& source, Match match, Order order = {}, QObject* parent = nullptr);
    void setSearchText(const QString& text);
    const QString& searchText() const { return text_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    Match match_;
    Order order_;
    QString text_;
};

#include "window/PatchTableModel.h"

#include "comparison/ComparisonTexts.h"
#include "documents/NumberText.h"

#include <QApplication>
#include <QCollator>
#include <QColor>
#include <QCoreApplication>
#include <QLocale>
#include <QFont>
#include <QStyle>

namespace {

struct TableText {
    Q_DECLARE_TR_FUNCTIONS(PatchTable)
};

// With a full stop whatever the locale, as the fields and the command line write numbers.
QString fixed(double value) { return localeFixedText(value, 4); }
QString labPart(double value) { return localeFixedText(value, 3); }
QString labText(const ColorTuple& lab)
{
    return QStringList{labPart(lab.c1), labPart(lab.c2), labPart(lab.c3)}.join(numbersParting());
}

bool labBefore(const ColorTuple& a, const ColorTuple& b)
{
    if (a.c1 != b.c1)
        return rankedBefore(a.c1, b.c1);
    if (a.c2 != b.c2)
        return rankedBefore(a.c2, b.c2);
    return rankedBefore(a.c3, b.c3);
}

// Light enough for dark text on any theme: the row's text is painted black.
const QColor kFailingRow = QColor(255, 214, 214);

} // namespace

PatchTableModel::PatchTableModel(QObject* parent)
    : QAbstractTableModel(parent), failIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning))
{
}

void PatchTableModel::setComparison(BatchComparison comparison, const QString& formulaName, IlluminantObserver white)
{
    beginResetModel();
    comparison_ = std::move(comparison);
    referenceChips_ = PatchChips(comparison_.rows.size(), white);
    sampleChips_ = PatchChips(comparison_.rows.size(), white);
    nameKeys_.clear();
    formulaName_ = formulaName;
    endResetModel();
}

int PatchTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(comparison_.rows.size());
}

int PatchTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PatchTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= comparison_.rows.size())
        return {};
    const BatchRow& row = comparison_.rows[index.row()];
    const auto column = Column(index.column());
    // Unmatched, a row has no reference colour and no difference, and is no failure.
    const bool failed = row.matched && !row.within;
    const bool comparedOnly = column == Reference || (column >= DeltaE && column <= DeltaH);
    if (!row.matched && comparedOnly && (role == Qt::DisplayRole || role == Qt::DecorationRole))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Number:
            return QString::number(index.row() + 1);
        case Name:
            return row.name;
        case Reference:
            return labText(row.reference);
        case Sample:
            return labText(row.sample);
        case DeltaE:
            return fixed(row.result.delta_E);
        case DeltaL:
            return fixed(row.result.delta_L);
        case DeltaC:
            return fixed(row.result.delta_C);
        case DeltaH:
            return fixed(row.result.delta_H);
        case Result:
            return rowResultName(row);
        case ColumnCount:
            break;
        }
        return {};
    case Qt::DecorationRole:
        if (column == Reference)
            return referenceChips_.chip(index.row(), row.reference);
        if (column == Sample)
            return sampleChips_.chip(index.row(), row.sample);
        if (column == Result && failed)
            return failIcon_;
        return {};
    case Qt::TextAlignmentRole:
        return column == Name || column == Result ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                  : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return failed ? QVariant(kFailingRow) : QVariant();
    case Qt::ForegroundRole:
        return failed ? QVariant(QColor(Qt::black)) : QVariant();
    case Qt::FontRole:
        if (column == Result && failed) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ToolTipRole:
        if (column == Result && !row.matched)
            return TableText::tr("No reference patch pairs with “%1”: it is not compared").arg(row.name);
        if (column == Result)
            return (row.within ? TableText::tr("%1 %2 is within the tolerance of %3")
                               : TableText::tr("%1 %2 is above the tolerance of %3"))
                .arg(formulaName_, fixed(row.result.delta_E), QLocale().toString(comparison_.tolerance));
        return column == Name ? QVariant(row.name) : QVariant();
    default:
        return {};
    }
}

QVariant PatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A first click on ΔE or the result puts the largest differences, the failures, on top.
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
        return section == DeltaE || section == Result ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (Column(section)) {
    case Number:
        return QStringLiteral("#");
    case Name:
        return TableText::tr("Name");
    case Reference:
        return TableText::tr("Reference L*a*b*");
    case Sample:
        return TableText::tr("Sample L*a*b*");
    case DeltaE:
        return formulaName_;
    case DeltaL:
        return TableText::tr("ΔL");
    case DeltaC:
        return TableText::tr("ΔC");
    case DeltaH:
        return TableText::tr("ΔH");
    case Result:
        return TableText::tr("Result");
    case ColumnCount:
        break;
    }
    return {};
}

const std::vector<QCollatorSortKey>& PatchTableModel::nameKeys() const
{
    if (nameKeys_.empty() && !comparison_.rows.isEmpty()) {
        // The C locale collates by code point alone, numbers in names too:
        // English rules stand in for it.
        QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        nameKeys_.reserve(std::size_t(comparison_.rows.size()));
        for (const BatchRow& row : comparison_.rows)
            nameKeys_.push_back(collator.sortKey(row.name));
    }
    return nameKeys_;
}

bool PatchTableModel::lessThan(int left, int right, int column, Qt::SortOrder order) const
{
    const BatchRow& a = comparison_.rows[left];
    const BatchRow& b = comparison_.rows[right];
    const bool compared = column == Reference || column == Result || (column >= DeltaE && column <= DeltaH);
    // What has no figure goes below every row that has one, in either order.
    if (compared && a.matched != b.matched)
        return order == Qt::AscendingOrder ? a.matched : b.matched;
    switch (Column(column)) {
    case Name:
        return nameKeys()[std::size_t(left)].compare(nameKeys()[std::size_t(right)]) < 0;
    case Reference:
        return labBefore(a.reference, b.reference);
    case Sample:
        return labBefore(a.sample, b.sample);
    case DeltaE:
        return rankedBefore(a.result.delta_E, b.result.delta_E);
    case DeltaL:
        return rankedBefore(a.result.delta_L, b.result.delta_L);
    case DeltaC:
        return rankedBefore(a.result.delta_C, b.result.delta_C);
    case DeltaH:
        return rankedBefore(a.result.delta_H, b.result.delta_H);
    case Result: // the passes first, each kind by its difference
        if (a.within != b.within)
            return a.within;
        return rankedBefore(a.result.delta_E, b.result.delta_E);
    case Number:
    case ColumnCount:
        break;
    }
    return left < right;
}

bool PatchTableModel::nameContains(int row, const QString& text) const
{
    return comparison_.rows[row].name.contains(text, Qt::CaseInsensitive);
}

QStringList PatchTableModel::spreadsheetHeadings() const
{
    QStringList headings;
    for (int column = 0; column < ColumnCount; ++column) {
        const QString heading = headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (column == Reference || column == Sample) {
            const QString colour = column == Reference ? TableText::tr("Reference") : TableText::tr("Sample");
            headings << colour + QStringLiteral(" L*") << colour + QStringLiteral(" a*") << colour + QStringLiteral(" b*");
        } else {
            headings << heading;
        }
    }
    return headings;
}

QStringList PatchTableModel::spreadsheetCells(int row) const
{
    QStringList cells;
    for (int column = 0; column < ColumnCount; ++column) {
        if (column == Reference || column == Sample) {
            const BatchRow& patch = comparison_.rows[row];
            const bool shown = column == Sample || patch.matched;
            const ColorTuple& lab = column == Reference ? patch.reference : patch.sample;
            for (const double value : {lab.c1, lab.c2, lab.c3})
                cells << (shown ? labPart(value) : QString());
        } else {
            cells << data(index(row, column), Qt::DisplayRole).toString();
        }
    }
    return cells;
}

/*
 * Presents a paired comparison as table cells, and also supplies the sort order, the name search
 * and the spreadsheet text for the same rows. setComparison replaces the data and everything
 * cached from it; the other methods read that state by row number. A fixed set of columns comes
 * first, followed by columns that depend on the comparison: three for each secondary illuminant,
 * then two for each white index. extraColumn turns such a column number into a kind and a
 * position, and figureAt turns these into a number, which display, sorting and the table's width
 * measuring share.
 */
#include "window/PatchTableModel.h"

#include "comparison/ComparisonTexts.h"
#include "documents/IlluminantObserverText.h"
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

// Everything derived from the comparison is replaced between the two reset calls. The chips are
// made for the new number of rows and the new white, and the name keys are dropped, because they
// are looked up by row and would belong to the old names.
void PatchTableModel::setComparison(SamplePatchComparison compared)
{
    beginResetModel();
    compared_ = std::move(compared);
    referenceChips_ = PatchChips(compared_.batch.rows.size(), compared_.white);
    sampleChips_ = PatchChips(compared_.batch.rows.size(), compared_.white);
    nameKeys_.clear();
    formulaName_ = compared_.batch.rows.isEmpty() ? QString() : displayNameOfDifferenceFormula(compared_.formula);
    endResetModel();
}

int PatchTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(compared_.batch.rows.size());
}

// Two secondaries and one white index add 3 * 2 + 2 * 1 = 8 columns. A valid parent is a cell, and
// cells have no children.
int PatchTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0
                            : int(ColumnCount + 3 * compared_.secondary.secondaries.size() + 2 * compared_.indices.size());
}

// Reads an extra column's meaning from its distance to ColumnCount. With two secondaries the first
// six places are theirs: place 4 gives kind 4 % 3 = 1 of secondary 4 / 3 = 1. Place 7 leaves 7 - 6
// = 1, the sample's side of index 0. The fixed columns and places past the end give none.
std::optional<PatchTableModel::ExtraColumn> PatchTableModel::extraColumn(int column) const
{
    const qsizetype extra = column - ColumnCount;
    const qsizetype secondaries = 3 * compared_.secondary.secondaries.size();
    if (extra < 0 || column >= columnCount())
        return std::nullopt;
    // The cast needs the three secondary kinds numbered 0 to 2 in the order of their columns;
    // columnOf relies on the same.
    if (extra < secondaries)
        return ExtraColumn{Extra(extra % 3), extra / 3};
    const qsizetype white = extra - secondaries;
    return ExtraColumn{white % 2 == 0 ? Extra::ReferenceWhite : Extra::SampleWhite, white / 2};
}

// The inverse of extraColumn, to be changed together with it: after two secondaries, the sample's
// side of index 0 is ColumnCount + 6 + 0 + 1. Neither argument is checked against the comparison.
int PatchTableModel::columnOf(Extra kind, qsizetype which) const
{
    if (kind == Extra::ReferenceWhite || kind == Extra::SampleWhite)
        return int(ColumnCount + 3 * compared_.secondary.secondaries.size() + 2 * which + (kind == Extra::SampleWhite ? 1 : 0));
    return int(ColumnCount + 3 * which + qsizetype(kind));
}

// Gives the number behind an extra column, or none where there is nothing to show; a result column
// has no number of its own and gives none. The row must exist: only the lists beside the rows are
// checked for their length.
std::optional<double> PatchTableModel::figureAt(int row, ExtraColumn extra) const
{
    const BatchRow& batchRow = compared_.batch.rows[row];
    switch (extra.kind) {
    case Extra::SecondaryDeltaE:
    case Extra::SecondaryIndex:
    case Extra::SecondaryResult: {
        if (!batchRow.matched || row >= compared_.judged.rows.size())
            return std::nullopt;
        const SecondaryFigures& figures = compared_.judged.rows[row][extra.which];
        if (extra.kind == Extra::SecondaryIndex)
            return figures.metamerismIndex;
        if (!figures.result || extra.kind == Extra::SecondaryResult)
            return std::nullopt;
        return figures.result->delta_E;
    }
    case Extra::ReferenceWhite:
        // The reference's index is looked up by the reference patch and the sample's by the row,
        // because several rows can pair with the same reference.
        if (!batchRow.matched || !batchRow.referencePatch || *batchRow.referencePatch >= compared_.referenceIndices.size())
            return std::nullopt;
        return compared_.referenceIndices[*batchRow.referencePatch][extra.which];
    case Extra::SampleWhite:
        return row < compared_.sampleIndices.size() ? compared_.sampleIndices[row][extra.which] : std::nullopt;
    }
    return std::nullopt;
}

// An unmatched row stays blank under a secondary illuminant and for the reference's index, as it
// has no partner. The sample's own index needs none, so it is shown or said to be unavailable.
QVariant PatchTableModel::extraText(int row, ExtraColumn extra) const
{
    const BatchRow& batchRow = compared_.batch.rows[row];
    if (extra.kind == Extra::SecondaryResult) {
        if (!batchRow.matched || row >= compared_.judged.rows.size())
            return {};
        const SecondaryFigures& figures = compared_.judged.rows[row][extra.which];
        return figures.result ? resultName(compared_.judged.passes(figures)) : notAvailableText();
    }
    const std::optional<double> figure = figureAt(row, extra);
    if (figure)
        return fixed(*figure);
    // A white index that cannot be computed says so; a missing figure of a secondary is told by its result.
    const bool white = extra.kind == Extra::ReferenceWhite || extra.kind == Extra::SampleWhite;
    return white && (batchRow.matched || extra.kind == Extra::SampleWhite) ? TableText::tr("n/a") : QVariant();
}

// Extra columns are answered first, for four roles, and the fixed ones after them. A failure
// colours the row through every column; it takes in the secondary illuminants, so a row within the
// primary tolerance can still be painted as failing.
QVariant PatchTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= compared_.batch.rows.size())
        return {};
    const BatchRow& row = compared_.batch.rows[index.row()];
    const auto column = Column(index.column());
    // Unmatched, a row has no reference colour and no difference, and is no failure.
    const bool failed = row.matched && !compared_.rowPasses(index.row());
    if (const std::optional<ExtraColumn> extra = index.column() < ColumnCount ? std::nullopt : extraColumn(index.column())) {
        switch (role) {
        case Qt::DisplayRole:
            return extraText(index.row(), *extra);
        case Qt::TextAlignmentRole:
            return extra->kind == Extra::SecondaryResult ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                         : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return failed ? QVariant(kFailingRow) : QVariant();
        case Qt::ForegroundRole:
            return failed ? QVariant(QColor(Qt::black)) : QVariant();
        default:
            return {};
        }
    }
    // The reference colour and the differences mean nothing for an unmatched row, so their text
    // and chip stay blank. The result column is not among these and still names the row's state.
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
            return row.matched ? resultName(!failed) : rowResultName(row);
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
        // The order of these tests matters: an unmatched row has no difference to quote and comes
        // first, then a row that is within the primary tolerance but fails under a secondary
        // illuminant. For the rest the primary figure tells the whole result.
        if (column == Result && !row.matched)
            return TableText::tr("No reference patch pairs with “%1”: it is not compared").arg(row.name);
        if (column == Result && row.within && failed)
            return TableText::tr("Within the tolerance under the primary illuminant, not under every secondary one");
        if (column == Result)
            return (row.within ? TableText::tr("%1 %2 is within the tolerance of %3")
                               : TableText::tr("%1 %2 is above the tolerance of %3"))
                .arg(formulaName_, fixed(row.result.delta_E), QLocale().toString(compared_.batch.tolerance));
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
    if (const std::optional<ExtraColumn> extra = extraColumn(section)) {
        if (extra->kind == Extra::ReferenceWhite || extra->kind == Extra::SampleWhite) {
            const QString heading = headingOfWhiteIndex(compared_.indices[extra->which]);
            return extra->kind == Extra::ReferenceWhite ? TableText::tr("Ref. %1").arg(heading)
                                                        : TableText::tr("Smp. %1").arg(heading);
        }
        const QString light = displayNameOfIlluminantObserver(compared_.secondary.secondaries[extra->which]);
        switch (extra->kind) {
        case Extra::SecondaryDeltaE:
            return TableText::tr("ΔE %1").arg(light);
        case Extra::SecondaryIndex:
            return TableText::tr("MI %1").arg(light);
        default:
            return TableText::tr("Result %1").arg(light);
        }
    }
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

// Built on first use and kept until setComparison clears it, so a sort compares ready keys instead
// of collating the names each time. An empty list means not built yet. The keys stand in row
// order, one for each row, because lessThan indexes them by row.
const std::vector<QCollatorSortKey>& PatchTableModel::nameKeys() const
{
    if (nameKeys_.empty() && !compared_.batch.rows.isEmpty()) {
        // The C locale collates by code point alone, numbers in names too:
        // English rules stand in for it.
        QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
        // Numbers in names count by value: Patch 2 comes before Patch 10.
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        nameKeys_.reserve(std::size_t(compared_.batch.rows.size()));
        for (const BatchRow& row : compared_.batch.rows)
            nameKeys_.push_back(collator.sortKey(row.name));
    }
    return nameKeys_;
}

// Tells whether the left row goes before the right in ascending order; both are places in the
// comparison. The order asked for matters only to rows without a figure: in descending order the
// lesser row goes lower, so such a row counts as the greater when ascending and as the lesser when
// descending.
bool PatchTableModel::lessThan(int left, int right, int column, Qt::SortOrder order) const
{
    const BatchRow& a = compared_.batch.rows[left];
    const BatchRow& b = compared_.batch.rows[right];
    if (std::optional<ExtraColumn> extra = column < ColumnCount ? std::nullopt : extraColumn(column)) {
        // figureAt gives no number for a result, so the kind is switched to the difference of the
        // same secondary once byResult has kept what was asked.
        const bool byResult = extra->kind == Extra::SecondaryResult;
        if (byResult) // the passes first, each kind by its difference
            extra->kind = Extra::SecondaryDeltaE;
        const std::optional<double> x = figureAt(left, *extra), y = figureAt(right, *extra);
        if (byResult && x && y) {
            // Both figures exist here, so figureAt has already checked that judged.rows reaches
            // these rows.
            const bool passesX = compared_.judged.passes(compared_.judged.rows[left][extra->which]);
            const bool passesY = compared_.judged.passes(compared_.judged.rows[right][extra->which]);
            if (passesX != passesY)
                return passesX;
        }
        if (x.has_value() != y.has_value()) // what has no figure goes below, in either order
            return order == Qt::AscendingOrder ? x.has_value() : y.has_value();
        return x && rankedBefore(*x, *y);
    }
    // Number, Name and Sample are left out: an unmatched row has those too.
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
    case Result: { // the passes first, each kind by its difference
        const bool passesA = compared_.rowPasses(left), passesB = compared_.rowPasses(right);
        if (passesA != passesB)
            return passesA;
        return rankedBefore(a.result.delta_E, b.result.delta_E);
    }
    case Number:
    case ColumnCount:
        break;
    }
    // The number column sorts by place in the comparison.
    return left < right;
}

// Finds the text anywhere in the name; an empty text is contained in every name, so it matches
// each row.
bool PatchTableModel::nameContains(int row, const QString& text) const
{
    return compared_.batch.rows[row].name.contains(text, Qt::CaseInsensitive);
}

// Must give as many headings as spreadsheetCells gives cells, in the same order: both walk the
// columns and put three entries in place of each L*a*b* column, which makes columnCount() + 4.
QStringList PatchTableModel::spreadsheetHeadings() const
{
    QStringList headings;
    for (int column = 0; column < columnCount(); ++column) {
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
    for (int column = 0; column < columnCount(); ++column) {
        if (column == Reference || column == Sample) {
            const BatchRow& patch = compared_.batch.rows[row];
            // An unmatched row still writes three empty reference cells; without them its later
            // cells would slide three columns to the left.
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

// The patch table's rows: each sample patch with the colour it is compared
// with, as compareEachPatch pairs them, the difference in the chosen formula
// and whether it passes (under every illuminant). After these columns, a
// group for each secondary illuminant (its ΔE, the metamerism index and its
// result), then the reference's and the sample's white indices. The filter and the sort ask the rows directly rather
// than through item data, so that a keystroke or a click on a header over
// tens of thousands of patches answers at once.
#pragma once

#include "comparison/BatchComparison.h"
#include "window/SamplePatchComparison.h"
#include "color/Reflectance.h"
#include "views/PatchChips.h"

#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QIcon>
#include <QString>

#include <optional>
#include <vector>

class PatchTableModel : public QAbstractTableModel {
public:
    enum Column { Number, Name, Reference, Sample, DeltaE, DeltaL, DeltaC, DeltaH, Result, ColumnCount };

    explicit PatchTableModel(QObject* parent = nullptr);

    // Every row anew; the formula's name heads the ΔE column, the white is the
    // one the colours were judged under.
    void setComparison(SamplePatchComparison compared);
    const BatchComparison& comparison() const { return compared_.batch; }
    const SamplePatchComparison& compared() const { return compared_; }

    // The columns after ColumnCount: what one shows, and of which secondary or index.
    enum class Extra { SecondaryDeltaE, SecondaryIndex, SecondaryResult, ReferenceWhite, SampleWhite };
    struct ExtraColumn {
        Extra kind;
        qsizetype which; // the secondary's or the white index's place
    };
    std::optional<ExtraColumn> extraColumn(int column) const;
    int columnOf(Extra kind, qsizetype which) const;
    // An extra column's figure of a row; none where it shows none.
    std::optional<double> figureAt(int row, ExtraColumn extra) const;
    const QString& formulaName() const { return formulaName_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The order of two rows by a column: numbers by value (a colour by L*,
    // then a*, then b*), names as people sort them, numbers inside them by
    // value ("A2" before "A10"). Unmatched rows come after the others in
    // either order by a column of the comparison.
    bool lessThan(int left, int right, int column, Qt::SortOrder order = Qt::AscendingOrder) const;
    // A row as a spreadsheet takes it, under the headings: the texts the table
    // shows, each L*a*b* in three cells, nothing where the table shows nothing.
    QStringList spreadsheetHeadings() const;
    QStringList spreadsheetCells(int row) const;
    // Whether the row's name holds the text, in any case.
    bool nameContains(int row, const QString& text) const;

private:
    const std::vector<QCollatorSortKey>& nameKeys() const;
    QVariant extraText(int row, ExtraColumn extra) const;

    SamplePatchComparison compared_{{std::nullopt, {}, 0}, {}, {}};
    QString formulaName_;
    PatchChips referenceChips_;
    PatchChips sampleChips_;
    QIcon failIcon_;
    mutable std::vector<QCollatorSortKey> nameKeys_; // made on the first sort by name
};

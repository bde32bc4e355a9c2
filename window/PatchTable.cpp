/*
 * Shows a batch comparison as a sortable, filterable table under a pass or fail banner, and keeps
 * the current row in step with the sample patch the controller shows. Data enters through refresh,
 * which hands the controller's comparison to the model and then renews selection, summary line and
 * verdict. Selection runs both ways: a row made current goes to the controller, and a patch the
 * controller reports goes back to a row. Three flags, selecting_, showingRow_ and the view's
 * enteringFocus_, keep one direction from setting off the other. The controller and the model
 * count rows by their place in the comparison, so view indexes are mapped through filter_ first.
 */
#include "window/PatchTable.h"

#include "window/AppDelegate.h"
#include "comparison/ComparisonTexts.h"
#include "documents/NumberText.h"
#include "views/ChipDelegate.h"
#include "views/ListKeysFromSearchField.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QScopedValueRollback>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString twoPlaces(double value) { return localeFixedText(value, 2); }

// The widest of the figures shown: as many digits as the largest magnitude
// needs, and a minus sign if any shows negative, in the font's digit zero.
// Kept as numbers: a million rows are not written out to be measured.
class WidestFigure {
public:
    explicit WidestFigure(int decimals) : decimals_(decimals), halfLastPlace_(0.5 * std::pow(10.0, -decimals)) {}
    void add(double value)
    {
        // NaN and infinities are left out: an infinity would stay the largest magnitude whatever
        // finite figures follow.
        if (!std::isfinite(value))
            return;
        largest_ = std::max(largest_, std::fabs(value));
        // A negative figure nearer to zero than half the last place rounds to zero and needs no
        // minus sign: with three decimals the limit is 0.0005, so -0.0004 asks for none and
        // -0.0006 for one.
        negative_ = negative_ || value <= -halfLastPlace_;
    }
    // Magnitude and sign are tracked apart, so 123.4 and -2 at three decimals give a minus sign,
    // three zeros, the separator and three zeros. That is wider than either figure and errs on the
    // side of room.
    QString text() const
    {
        QString digits = localeFixedText(largest_, decimals_);
        std::replace_if(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }, QLatin1Char('0'));
        return negative_ ? QLatin1Char('-') + digits : digits;
    }

private:
    int decimals_;
    double halfLastPlace_;
    double largest_ = 0;
    bool negative_ = false;
};

QString longestResult(const QFontMetrics& metrics)
{
    BatchRow unmatched{};
    unmatched.matched = false;
    QString longest;
    for (const QString& result : {resultName(true), resultName(false), rowResultName(unmatched)})
        if (metrics.horizontalAdvance(result) > metrics.horizontalAdvance(longest))
            longest = result;
    return longest;
}

// Each column as wide as its header or its widest figure, whichever is wider,
// so that no number is cut; the row numbers take six digits at least.
void sizeColumns(QTableView& view, const PatchTableModel& model)
{
    const BatchComparison& batch = model.comparison();
    // These decimals must match those the model writes, three for the L*a*b* parts and four for
    // the differences; with fewer here the columns would be measured too narrow.
    WidestFigure lab(3), deltaE(4), deltaL(4), deltaC(4), deltaH(4);
    for (const BatchRow& row : batch.rows) {
        for (const double value : {row.reference.c1, row.reference.c2, row.reference.c3, row.sample.c1, row.sample.c2,
                                   row.sample.c3})
            lab.add(value);
        deltaE.add(row.result.delta_E);
        deltaL.add(row.result.delta_L);
        deltaC.add(row.result.delta_C);
        deltaH.add(row.result.delta_H);
    }
    const QString labs = QStringList(3, lab.text()).join(numbersParting());
    // 1,234,567 rows give seven digits; 240 rows still get room for six.
    const int digits = std::max(6, int(QString::number(batch.rows.size()).size()));
    QFont bold = view.font();
    bold.setBold(true); // a failure's result
    const QFontMetrics metrics = view.fontMetrics();
    const QFontMetrics header = view.horizontalHeader()->fontMetrics();
    const int padding = 3 * metrics.horizontalAdvance(QLatin1Char(' '));
    const int chip = view.iconSize().width() + padding;
    const struct {
        int column;
        QString widest;
        int extra;
    } widths[] = {
        {PatchTableModel::Number, QString(digits, QLatin1Char('0')), 0},
        {PatchTableModel::Name, QStringLiteral("Patch name 0000"), 0},
        {PatchTableModel::Reference, labs, chip},
        {PatchTableModel::Sample, labs, chip},
        {PatchTableModel::DeltaE, deltaE.text(), 0},
        {PatchTableModel::DeltaL, deltaL.text(), 0},
        {PatchTableModel::DeltaC, deltaC.text(), 0},
        {PatchTableModel::DeltaH, deltaH.text(), 0},
        {PatchTableModel::Result, longestResult(QFontMetrics(bold)), chip},
    };
    const int sortIndicator = view.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &view) + padding;
    for (const auto& width : widths) {
        // The headings come from the view's own model, so the view needs its model set before this
        // runs.
        const QString title = view.model()->headerData(width.column, Qt::Horizontal).toString();
        const QFontMetrics& figures = width.column == PatchTableModel::Result ? QFontMetrics(bold) : metrics;
        view.setColumnWidth(width.column, std::max(header.horizontalAdvance(title) + sortIndicator,
                                                   figures.horizontalAdvance(width.widest) + width.extra + padding));
    }
    const QString longest = longestResult(QFontMetrics(bold));
    // The columns of the secondary illuminants and the white indices start at ColumnCount. The
    // loop's bounds keep extraColumn within its range, so its optional can be dereferenced
    // unchecked.
    for (int column = PatchTableModel::ColumnCount; column < model.columnCount(); ++column) {
        const PatchTableModel::ExtraColumn extra = *model.extraColumn(column);
        QString widest;
        // figureAt gives no number for a result column, so the loop asks for the difference under
        // the same secondary illuminant instead.
        if (extra.kind == PatchTableModel::Extra::SecondaryResult) {
            // A row without a figure there says it is not available.
            const PatchTableModel::ExtraColumn figure{PatchTableModel::Extra::SecondaryDeltaE, extra.which};
            widest = longest;
            for (int row = 0; row < model.rowCount(); ++row)
                if (!model.figureAt(row, figure)) {
                    widest = notAvailableText();
                    break;
                }
        } else {
            WidestFigure figures(4);
            for (int row = 0; row < model.rowCount(); ++row)
                if (const std::optional<double> figure = model.figureAt(row, extra))
                    figures.add(*figure);
            widest = figures.text();
        }
        const QString title = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        view.setColumnWidth(column, std::max(header.horizontalAdvance(title) + sortIndicator,
                                             QFontMetrics(bold).horizontalAdvance(widest) + padding));
    }
}

// One line of tab-separated cells; a tab or a line break in a name would
// split its row into more cells or lines, and becomes a space.
QString spreadsheetLine(const QStringList& cells)
{
    QStringList clean = cells;
    for (QString& cell : clean)
        for (QChar& c : cell)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                c = QLatin1Char(' ');
    return clean.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace

// The table's rows, one stop of Tab. Coming in by the keyboard chooses no row:
// the base class would make the first row current, and a current row shows its
// pair in the swatches. The cursor then starts on the first row with the first
// arrow key.
class PatchRowsView final : public QTableView {
public:
    explicit PatchRowsView(PatchTable& table) : QTableView(&table), table_(table) {}
    bool enteringFocus() const { return enteringFocus_; }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // Only a current row that the base class sets during this event is taken back; one that
        // was there before stays.
        const bool hadCurrent = currentIndex().isValid();
        {
            // Set while the base class runs, because making a row current emits currentRowChanged
            // at once and showPairOfRow must ignore it. The clearing below comes after the flag
            // has dropped; it needs no guard, since the index it reports is invalid.
            const QScopedValueRollback entering(enteringFocus_, true);
            QTableView::focusInEvent(event);
        }
        if (!hadCurrent && currentIndex().isValid())
            selectionModel()->clearCurrentIndex();
    }

    // The view's own copy takes only the current cell.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            table_.copy();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    PatchTable& table_;
    bool enteringFocus_ = false;
};

// The lambdas given to filter_ read model_ and filter_ through this; model_ is declared before
// filter_, so it exists when the filter is built. The body keeps a needed order: the view's model
// first, then sorting, then the connections, and last refresh, which fills everything.
PatchTable::PatchTable(AppDelegate& controller, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      filter_(
          model_, [this](int row, const QString& text) { return model_.nameContains(row, text); },
          [this](int left, int right, int column) {
              return model_.lessThan(left, right, column, filter_.sortOrder());
          }),
      banner_(new QWidget(this)),
      verdictIcon_(new QLabel(banner_)),
      verdict_(new QLabel(banner_)),
      pairing_(new QComboBox(this)),
      warnings_(new QLabel(this)),
      search_(new QLineEdit(this)),
      view_(new PatchRowsView(*this)),
      summary_(new QLabel(this)),
      shownPatch_(controller.patchChoice(controller.dragView2()).chosen)
{
    // In the order of Pairing's values.
    pairing_->addItems({tr("Pair by name"), tr("Pair by order"), tr("Each against the reference")});
    pairing_->setToolTip(tr("How each sample patch finds the reference colour it is compared with"));
    warnings_->setWordWrap(true);
    warnings_->setTextFormat(Qt::PlainText); // the names it quotes are no markup
    QFont large = verdict_->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.3);
    verdict_->setFont(large);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without this the banner would not paint the Window colour that updateVerdict puts in its
    // palette.
    banner_->setAutoFillBackground(true);
    auto* bannerLayout = new QHBoxLayout(banner_);
    bannerLayout->setContentsMargins(8, 6, 8, 6);
    bannerLayout->addWidget(verdictIcon_);
    bannerLayout->addWidget(verdict_, 1);

    search_->setPlaceholderText(tr("Filter by name"));
    search_->setClearButtonEnabled(true);

    // Setting a model gives the view a new selection model, so this comes before the connections
    // to selectionModel() below.
    view_->setModel(&filter_);
    view_->setItemDelegate(new ChipDelegate(view_));
    view_->setAccessibleName(tr("Patch comparison"));
    view_->setAccessibleDescription(tr("Each sample patch against the reference color it pairs with"));
    banner_->setAccessibleName(tr("Verdict"));
    new ListKeysFromSearchField(*search_, *view_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setTabKeyNavigation(false);
    // The rows chosen stay as plain to see while the focus is elsewhere, and
    // the table shows when it has the focus, whether a row is current or not.
    QPalette palette = view_->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    view_->setPalette(palette);
    view_->setStyleSheet(QStringLiteral("QTableView:focus { border: 2px solid palette(highlight); }"));
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setIconSize(QSize(14, 14));
    view_->verticalHeader()->hide();
    // Rows of one height: the view lays out and scrolls without measuring each.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->horizontalHeader()->setStretchLastSection(true);
    // Set before sorting is enabled: setSortingEnabled sorts at once by the section and order the
    // header shows, here the comparison's own order.
    view_->horizontalHeader()->setSortIndicator(PatchTableModel::Number, Qt::AscendingOrder);
    view_->setSortingEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(banner_);
    auto* controls = new QHBoxLayout;
    controls->addWidget(pairing_);
    controls->addWidget(search_, 1);
    layout->addLayout(controls);
    layout->addWidget(warnings_);
    layout->addWidget(view_, 1);
    layout->addWidget(summary_);

    // The filter has to change first: the selection and the count of rows shown are both read from
    // it.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        filter_.setSearchText(text);
        selectSamplePatch(shownPatch_); // again, when the filter shows its row again
        updateSummary();
    });
    // The signal activated comes from the user's choice alone, so setCurrentIndex in refresh does
    // not send the pairing back to the controller. The index is cast to Pairing, which ties the
    // order of the entries to the enumeration.
    connect(pairing_, &QComboBox::activated, this, [this](int index) { controller_.setPairing(Pairing(index)); });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PatchTable::showPairOfRow);
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PatchTable::selectedRowsChanged);
    // A reset drops the selection without emitting selectionChanged, so listeners are told from
    // here.
    connect(&filter_, &QAbstractItemModel::modelReset, this, &PatchTable::selectedRowsChanged);
    connect(&controller_, &AppDelegate::samplePatchComparisonChanged, this, &PatchTable::refresh);
    // The patch is remembered even when its row is hidden or was chosen here, so that refresh and
    // the search field can select it later. Selecting it again during showPairOfRow would reduce a
    // selection of several rows to one, as selectSamplePatch clears before it selects.
    connect(&controller_, &AppDelegate::samplePatchShown, this, [this](std::optional<qsizetype> patch) {
        shownPatch_ = patch;
        if (!showingRow_) // a row the table chose keeps the selection it is part of
            selectSamplePatch(patch);
    });
    refresh();
}

// The order counts: the column count is read before the model changes, the widths are measured on
// the new data, and summaryOfAll_ is taken before the summary line and the verdict read it. The
// model's reset empties the selection, so the shown patch is selected again.
void PatchTable::refresh()
{
    const std::optional<SamplePatchComparison>& comparison = controller_.samplePatchComparison();
    const int columns = model_.columnCount();
    model_.setComparison(comparison ? *comparison : SamplePatchComparison{{std::nullopt, {}, 0}, {}, {}});
    sizeColumns(*view_, model_);
    if (model_.columnCount() != columns)
        emit columnsChanged();
    summaryOfAll_ = model_.compared().summary();
    pairing_->setCurrentIndex(int(model_.comparison().pairing));
    selectSamplePatch(shownPatch_);
    updateSummary();
    updateVerdict();
}

int PatchTable::widthOfEveryColumn() const
{
    return view_->horizontalHeader()->length() + 2 * view_->frameWidth() +
           view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
}

// The job's one verdict, that of every row, told in words and with an icon.
void PatchTable::updateVerdict()
{
    const BatchComparison& batch = model_.comparison();
    // Under every illuminant: the summary counts a pass only so.
    const bool passes = batch.passes() && summaryOfAll_.passed == summaryOfAll_.count;
    verdict_->setText((passes ? tr("PASS") : tr("FAIL")) + QStringLiteral(" \u2014 ") + countsText(summaryOfAll_));
    banner_->setAccessibleDescription(verdict_->text());
    const int size = verdict_->fontMetrics().height() + 4;
    verdictIcon_->setPixmap(
        QApplication::style()
            ->standardIcon(passes ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical)
            .pixmap(size, size));
    QPalette palette = banner_->palette();
    // Both backgrounds are light and fixed, so the text is set to black with them; a dark theme's
    // light text would be hard to read here.
    palette.setColor(QPalette::Window, passes ? QColor(214, 240, 214) : QColor(255, 214, 214));
    palette.setColor(QPalette::WindowText, Qt::black);
    banner_->setPalette(palette);

    QStringList warnings;
    if (batch.noNamePairs())
        warnings << noNamePairsText();
    if (const QString duplicates = duplicateNamesText(batch.duplicateNames); !duplicates.isEmpty())
        warnings << duplicates;
    warnings_->setText(warnings.join(QLatin1Char('\n')));
    warnings_->setVisible(!warnings.isEmpty());
}

// The whole comparison, whatever the filter shows; a filter that hides rows says so.
void PatchTable::updateSummary()
{
    const BatchSummary& summary = summaryOfAll_;
    // The summary kept: a keystroke does not rank a million rows again.
    const QString verdict = verdictLine(model_.comparison(), summary);
    // The five arguments go in with one call, which fills the markers in a single pass, so a
    // percent sign and digit inside the verdict or the formula's name is not taken for a marker.
    QString text = tr("%1 · %2 mean %3, 95th percentile %4, largest %5")
                       .arg(verdict, model_.formulaName(), twoPlaces(summary.meanDeltaE),
                            twoPlaces(summary.percentile95DeltaE), twoPlaces(summary.largestDeltaE));
    if (filter_.rowCount() < model_.rowCount())
        text += tr(" · %1 of %2 shown").arg(filter_.rowCount()).arg(model_.rowCount());
    summary_->setText(text);
}

// Moves the selection to a patch given by its place in the comparison. No patch, a place past the
// last row and a row the filter hides all end in an invalid index, which clears both the selection
// and the current row.
void PatchTable::selectSamplePatch(std::optional<qsizetype> patch)
{
    selecting_ = true;
    const QModelIndex row =
        patch && *patch < model_.rowCount() ? filter_.mapFromSource(model_.index(int(*patch), 0)) : QModelIndex();
    if (row.isValid()) {
        view_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_->scrollTo(row);
    } else {
        view_->selectionModel()->clear();
    }
    selecting_ = false;
}

QTableView* PatchTable::view() const { return view_; }

// Passes on only a row made current in the table itself. It drops changes made by
// selectSamplePatch, those made by the base class on entering focus, and the invalid index
// reported when the current row is cleared.
void PatchTable::showPairOfRow(const QModelIndex& current)
{
    if (selecting_ || view_->enteringFocus() || !current.isValid())
        return;
    // The controller may report the patch as shown before the call below returns; the flag tells
    // that handler to leave the selection alone, and the rollback restores it on every way out.
    const QScopedValueRollback showing(showingRow_, true);
    controller_.showPairOfSamplePatch(filter_.mapToSource(current).row());
}

QList<qsizetype> PatchTable::shownRows() const
{
    QList<qsizetype> rows;
    rows.reserve(filter_.rowCount());
    for (int row = 0; row < filter_.rowCount(); ++row)
        rows << filter_.mapToSource(filter_.index(row, 0)).row();
    return rows;
}

QList<qsizetype> PatchTable::selectedRows() const
{
    QModelIndexList selected = view_->selectionModel()->selectedRows();
    // The selection model promises no order, so the rows are sorted by their place in the view
    // before they are mapped. View rows 7 and 2 become 2 and 7, and then the comparison's rows
    // shown there.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<qsizetype> rows;
    rows.reserve(selected.size());
    for (const QModelIndex& index : selected)
        rows << filter_.mapToSource(index).row();
    return rows;
}

std::unique_ptr<QMimeData> PatchTable::mimeDataOfSelectedRows() const
{
    const QList<qsizetype> rows = selectedRows();
    // Null rather than empty data, so that copy leaves the clipboard as it was when nothing is
    // selected.
    if (rows.isEmpty())
        return nullptr;
    QString text = spreadsheetLine(model_.spreadsheetHeadings());
    for (const qsizetype row : rows)
        text += spreadsheetLine(model_.spreadsheetCells(int(row)));
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    data->setData(QStringLiteral("text/csv"),
                  controller_.tableText(AppDelegate::TableFormat::Csv, rows, QDateTime::currentDateTime()).toUtf8());
    return data;
}

void PatchTable::copy() const
{
    if (std::unique_ptr<QMimeData> data = mimeDataOfSelectedRows())
        QGuiApplication::clipboard()->setMimeData(data.release()); // the clipboard owns it
}

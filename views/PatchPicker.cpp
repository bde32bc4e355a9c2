#include "views/PatchPicker.h"

#include "views/ChipDelegate.h"
#include "views/ListKeysFromSearchField.h"
#include "documents/NumberText.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace {

struct PickerText {
    Q_DECLARE_TR_FUNCTIONS(BkgndColorView)
};

constexpr int kVisibleRows = 16;
constexpr int kWidth = 420;

} // namespace

PatchListModel::PatchListModel(QList<PatchRow> patches, IlluminantObserver white, QObject* parent)
    : QAbstractListModel(parent), patches_(std::move(patches)), chips_(patches_.size(), white)
{
    searchTexts_.reserve(std::size_t(patches_.size()));
    for (qsizetype i = 0; i < patches_.size(); ++i)
        searchTexts_.push_back(QString::number(i + 1) + QLatin1Char(' ') + patches_[i].label);
}

int PatchListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(patches_.size()) + 1;
}

std::optional<qsizetype> PatchListModel::patchOfRow(int row)
{
    return row <= 0 ? std::nullopt : std::optional<qsizetype>(row - 1);
}

int PatchListModel::rowOfPatch(std::optional<qsizetype> patch) { return patch ? int(*patch) + 1 : 0; }

// The numbers in the same form as the swatch's values line.
QVariant PatchListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() > patches_.size())
        return {};
    const std::optional<qsizetype> patch = patchOfRow(index.row());
    if (!patch)
        return role == Qt::DisplayRole ? QVariant(PickerText::tr("Average of all patches")) : QVariant();
    const PatchRow& row = patches_[*patch];
    switch (role) {
    case Qt::DisplayRole:
        return QString::asprintf("%lld\u2003", static_cast<long long>(*patch + 1)) + row.label
               + QStringLiteral("\u2003")
               + QStringList{localeFixedText(row.lab.c1, 3), localeFixedText(row.lab.c2, 3),
                             localeFixedText(row.lab.c3, 3)}
                     .join(numbersParting());
    case Qt::DecorationRole:
        return chips_.chip(*patch, row.lab);
    case Qt::ToolTipRole:
        return row.label;
    default:
        return {};
    }
}

bool PatchListModel::rowMatches(int row, const QString& text) const
{
    const std::optional<qsizetype> patch = patchOfRow(row);
    return !patch || searchTexts_[std::size_t(*patch)].contains(text, Qt::CaseInsensitive);
}

PatchPicker::PatchPicker(QList<PatchRow> patches, IlluminantObserver white, std::optional<qsizetype> chosen,
                         Choice choose, QWidget* parent)
    : QFrame(parent, Qt::Popup),
      model_(std::move(patches), white),
      filter_(model_, [this](int row, const QString& text) { return model_.rowMatches(row, text); }),
      search_(new QLineEdit(this)),
      list_(new QListView(this)),
      choose_(std::move(choose)),
      chosen_(chosen)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    search_->setPlaceholderText(PickerText::tr("Search patches"));
    search_->setClearButtonEnabled(true);
    new ListKeysFromSearchField(*search_, *list_);
    list_->setModel(&filter_);
    list_->setItemDelegate(new ChipDelegate(list_));
    // Rows of one height: the list lays out and scrolls without measuring each.
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumHeight(list_->sizeHintForRow(0) * kVisibleRows);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(search_);
    layout->addWidget(list_);
    resize(kWidth, sizeHint().height());

    connect(search_, &QLineEdit::textChanged, this, &PatchPicker::filter);
    connect(search_, &QLineEdit::returnPressed, this, &PatchPicker::chooseSelected);
    connect(list_, &QListView::activated, this, &PatchPicker::chooseSelected);
    selectChosen();
    setFocusProxy(search_);
}

void PatchPicker::filter(const QString& text)
{
    filter_.setSearchText(text);
    if (text.isEmpty())
        selectChosen();
    else
        select(filter_.rowCount() > 1 ? 1 : 0); // the first match, else the average
}

void PatchPicker::select(int proxyRow)
{
    const QModelIndex index = filter_.index(std::max(proxyRow, 0), 0);
    list_->setCurrentIndex(index);
    list_->scrollTo(index);
}

void PatchPicker::selectChosen()
{
    select(filter_.mapFromSource(model_.index(PatchListModel::rowOfPatch(chosen_))).row());
}

std::optional<qsizetype> PatchPicker::selectedPatch() const
{
    const QModelIndex current = list_->currentIndex();
    return PatchListModel::patchOfRow(current.isValid() ? filter_.mapToSource(current).row() : 0);
}

void PatchPicker::chooseSelected()
{
    const std::optional<qsizetype> patch = selectedPatch();
    close();
    if (choose_)
        choose_(patch);
}

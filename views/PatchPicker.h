// The chooser of a document of many patches: a popup with a search field over
// a list of the patches (a colour chip, number, name and L*a*b* each), the
// average on top. Typing filters the list and selects the first match; Return
// or a click chooses.
#pragma once

#include "color/ColorBasics.h"
#include "views/PatchChips.h"
#include "views/SearchFilter.h"

#include <QAbstractListModel>
#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QListView;

struct PatchRow {
    QString label; // the name, or "Patch N" for an unnamed one
    ColorTuple lab; // under the white of the document
};

// Row 0 is the average, row i + 1 the patch at index i.
class PatchListModel : public QAbstractListModel {
public:
    explicit PatchListModel(QList<PatchRow> patches, IlluminantObserver white = {}, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // None for the average.
    static std::optional<qsizetype> patchOfRow(int row);
    static int rowOfPatch(std::optional<qsizetype> patch);
    // Whether the patch's number or label holds the text, in any case.
    bool rowMatches(int row, const QString& text) const;

private:
    QList<PatchRow> patches_;
    std::vector<QString> searchTexts_;
    PatchChips chips_;
};

class PatchPicker : public QFrame {
    Q_OBJECT
public:
    using Choice = std::function<void(std::optional<qsizetype> patch)>;

    // The chips are painted as colours judged under the white.
    PatchPicker(QList<PatchRow> patches, IlluminantObserver white, std::optional<qsizetype> chosen, Choice choose,
                QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    QListView* list() const { return list_; }
    // The patch the list selects, none for the average.
    std::optional<qsizetype> selectedPatch() const;

private:
    void filter(const QString& text);
    void select(int proxyRow);
    // The patch shown when the picker opened.
    void selectChosen();
    void chooseSelected();

    PatchListModel model_;
    SearchFilter filter_; // the average always stays
    QLineEdit* search_;
    QListView* list_;
    Choice choose_;
    std::optional<qsizetype> chosen_;
};

// The patch table at 20 000 rows, on the offscreen platform, each beside a
// yardstick measured in the same run: a click on the ΔE header (the sort and
// the repaint) beside a QStandardItemModel of the same figures sorted by the
// same column, and beside std::sort of the bare ΔE values; a letter typed into
// the search field beside a plain scan of the names for it.
#include "window/AppDelegate.h"
#include "documents/CxfImport.h"
#include "window/MainWindow.h"
#include "window/PatchTable.h"
#include "platform/UserDefaults.h"
#include "views/BkgndColorView.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kHues[] = {"Red", "Orange", "Yellow", "Green", "Cyan", "Blue", "Violet", "Grey"};

QString nameOfPatch(int i) { return QStringLiteral("%1 %2").arg(QLatin1String(kHues[i % 8])).arg(i / 8 + 1); }

// The older form's CIELAB, D50/2°: the reference on a grid, the sample off it
// by made-up amounts that rarely repeat.
QByteArray labDocument(int patches, bool sample)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<CxF:CxF xmlns:CxF=\"http://colorexchangeformat.com/v2\"><CxF:Palette>"
                      "<CxF:ColorSet ColorSetName=\"Bench\"><CxF:CollectionColorSpaceSpecification>"
                      "<CxF:ColorSpaceSpecificationSpectrumTristimulus><CxF:FieldOfView>FieldOfView_2_Degree"
                      "</CxF:FieldOfView><CxF:IlluminationOptions><CxF:Illuminant>Illuminant_D50</CxF:Illuminant>"
                      "</CxF:IlluminationOptions></CxF:ColorSpaceSpecificationSpectrumTristimulus>"
                      "</CxF:CollectionColorSpaceSpecification>\n";
    for (int i = 0; i < patches; ++i) {
        const double offset = sample ? double((i * 7919) % 1000) / 250.0 : 0;
        text += QStringLiteral("<CxF:Color ColorName=\"%1\"><CxF:ColorSpaceCIELab><CxF:L>%2</CxF:L>"
                               "<CxF:A>%3</CxF:A><CxF:B>%4</CxF:B></CxF:ColorSpaceCIELab></CxF:Color>\n")
                    .arg(nameOfPatch(i))
                    .arg(20 + i % 70 + offset, 0, 'f', 3)
                    .arg(double(i % 50) - 25 - offset / 2, 0, 'f', 3)
                    .arg(double(i % 60) - 30 + offset / 3, 0, 'f', 3)
                    .toUtf8();
    }
    return text + "</CxF:ColorSet></CxF:Palette></CxF:CxF>\n";
}

// The window with the two documents compared and its table shown; an empty
// window for none.
struct ComparedWindow {
    ComparedWindow() { window.show(); }
    explicit ComparedWindow(int patches)
    {
        controller.parseXML(labDocument(patches, false), window.dragView1());
        controller.parseXML(labDocument(patches, true), window.dragView2());
        window.show();
        QCoreApplication::processEvents();
    }
    PatchTable* table() const { return window.patchTable(); }

    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("labmatch.ini"))};
    AppDelegate controller{&defaults};
    MainWindow window{controller};
};

void BM_tableSortByDeltaE(benchmark::State& state)
{
    ComparedWindow compared(int(state.range(0)));
    if (!compared.table()) {
        state.SkipWithError("no table");
        return;
    }
    QTableView& view = *compared.table()->view();
    Qt::SortOrder order = Qt::DescendingOrder;
    for (auto _ : state) {
        view.sortByColumn(PatchTableModel::DeltaE, order);
        view.viewport()->repaint();
        order = order == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    }
    state.counters["rows"] = double(view.model()->rowCount());
}

// The same figures as doubles in a model Qt provides, sorted by its own sort.
void BM_standardItemModelSort(benchmark::State& state)
{
    ComparedWindow compared(int(state.range(0)));
    const BatchComparison& comparison = compared.controller.samplePatchComparison()->batch;
    QStandardItemModel model(int(comparison.rows.size()), 5);
    for (int i = 0; i < comparison.rows.size(); ++i) {
        const BatchRow& row = comparison.rows[i];
        model.setItem(i, 0, new QStandardItem(row.name));
        int column = 1;
        for (const double value : {row.result.delta_E, row.result.delta_L, row.result.delta_C, row.result.delta_H}) {
            auto* item = new QStandardItem;
            item->setData(value, Qt::DisplayRole);
            model.setItem(i, column++, item);
        }
    }
    Qt::SortOrder order = Qt::DescendingOrder;
    for (auto _ : state) {
        model.sort(1, order);
        order = order == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    }
}

void BM_stdSortOfTheDeltaE(benchmark::State& state)
{
    ComparedWindow compared(int(state.range(0)));
    std::vector<double> deltas;
    for (const BatchRow& row : compared.controller.samplePatchComparison()->batch.rows)
        deltas.push_back(row.result.delta_E);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> shuffled = deltas;
        state.ResumeTiming();
        std::sort(shuffled.begin(), shuffled.end(), std::greater<>());
        benchmark::DoNotOptimize(shuffled.data());
    }
}

// One letter into the empty search field, sorted by ΔE, and the repaint.
void BM_tableFilterKeystroke(benchmark::State& state)
{
    ComparedWindow compared(int(state.range(0)));
    if (!compared.table()) {
        state.SkipWithError("no table");
        return;
    }
    PatchTable& table = *compared.table();
    table.view()->sortByColumn(PatchTableModel::DeltaE, Qt::DescendingOrder);
    for (auto _ : state) {
        state.PauseTiming();
        table.searchField()->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        table.searchField()->setText(QStringLiteral("y"));
        table.view()->viewport()->repaint();
    }
    state.counters["rows_shown"] = double(table.view()->model()->rowCount());
}

// A sample of so many patches taken into the window until it has painted its
// table, beside reading the same document alone: what the table adds.
void BM_sampleShownWithItsTable(benchmark::State& state)
{
    const QByteArray reference = labDocument(int(state.range(0)), false);
    const QByteArray sample = labDocument(int(state.range(0)), true);
    for (auto _ : state) {
        state.PauseTiming();
        auto compared = std::make_unique<ComparedWindow>();
        compared->controller.parseXML(reference, compared->window.dragView1());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        compared->controller.parseXML(sample, compared->window.dragView2());
        compared->window.repaint();
        state.PauseTiming();
        compared.reset();
        state.ResumeTiming();
    }
}

void BM_sampleReadAlone(benchmark::State& state)
{
    const QByteArray sample = labDocument(int(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(readCXFDocument(sample, {}));
}

void BM_plainScanOfTheNames(benchmark::State& state)
{
    QStringList names;
    for (int i = 0; i < state.range(0); ++i)
        names << nameOfPatch(i);
    for (auto _ : state) {
        qsizetype matches = 0;
        for (const QString& name : names)
            matches += name.contains(QLatin1Char('y'), Qt::CaseInsensitive);
        benchmark::DoNotOptimize(matches);
    }
}

} // namespace

BENCHMARK(BM_tableSortByDeltaE)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_standardItemModelSort)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stdSortOfTheDeltaE)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tableFilterKeystroke)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_plainScanOfTheNames)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sampleShownWithItsTable)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sampleReadAlone)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

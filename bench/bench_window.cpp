// The window under load, on the offscreen platform: filtering the patch picker
// for one letter, beside a plain scan of the same labels as the yardstick;
// refusing a large file that is not XML, beside a stat of it; and how soon the
// window's thread answers while a large document is read.
#include "GeneratedDocuments.h"
#include "window/AppDelegate.h"
#include "documents/DocumentOpener.h"
#include "window/MainWindow.h"
#include "platform/UserDefaults.h"
#include "views/BkgndColorView.h"
#include "views/PatchPicker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The labels cycle through the eight hues and number each full cycle, so no two are alike: i = 10
// gives hue 10 % 8 = 2 and number 10 / 8 + 1 = 2, "Yellow 2". Three of the eight hues (Yellow,
// Cyan, Grey) hold a y, so a search for that letter matches 750 of 2000 rows.
QList<PatchRow> madeUpPatches(int count)
{
    static const char* const hues[] = {"Red", "Orange", "Yellow", "Green", "Cyan", "Blue", "Violet", "Grey"};
    QList<PatchRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("%1 %2").arg(QLatin1String(hues[i % 8])).arg(i / 8 + 1),
                     ColorTuple{double(i % 100), double(i % 50) - 25, double(i % 70) - 35, 1}});
    return rows;
}

void BM_pickerFilterForALetter(benchmark::State& state)
{
    PatchPicker picker(madeUpPatches(int(state.range(0))), {}, std::nullopt, {});
    picker.show();
    QCoreApplication::processEvents();
    qsizetype shown = 0;
    for (auto _ : state) {
        // The field is emptied off the clock. Setting the text it already holds would signal no
        // change, and later rounds would filter nothing.
        state.PauseTiming();
        picker.searchField()->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        picker.searchField()->setText(QStringLiteral("y"));
        // repaint() paints before it returns; update() would only queue the painting, which would
        // then fall outside the measured time.
        picker.list()->repaint();
        shown = picker.list()->model()->rowCount();
    }
    state.counters["rows_shown"] = double(shown);
}

void BM_plainScanOfTheLabels(benchmark::State& state)
{
    const QList<PatchRow> rows = madeUpPatches(int(state.range(0)));
    for (auto _ : state) {
        qsizetype matches = 0;
        // The label test gives 0 or 1, so the sum counts the matching rows.
        for (const PatchRow& row : rows)
            matches += row.label.contains(QLatin1Char('y'), Qt::CaseInsensitive);
        benchmark::DoNotOptimize(matches);
    }
}

// Sparse: 300 MB of zeros that take no room on the disk.
const QString& zerosFile()
{
    // The folder is a static because its destructor deletes the file. Declared before the path, it
    // is ready when the path's initializer uses it, and both benchmarks share the one file.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("zeros.cxf"));
        QFile zeros(file);
        if (zeros.open(QIODevice::WriteOnly))
            zeros.resize(qint64(300) << 20);
        return file;
    }();
    return path;
}

// This is a high-water mark of the whole process and never falls, so a difference of two readings
// shows only memory beyond the highest point reached before.
long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_refuseA300MBFileOfZeros(benchmark::State& state)
{
    const QString& path = zerosFile();
    const long before = peakResidentKiB();
    for (auto _ : state) {
        std::optional<CxfRefusal> refusal = refusalBySniffing(path);
        if (!refusal) {
            state.SkipWithError("the zeros were taken for XML");
            return;
        }
        benchmark::DoNotOptimize(refusal);
    }
    state.counters["peak_growth_MiB"] = double(peakResidentKiB() - before) / 1024;
}

void BM_statOfTheFile(benchmark::State& state)
{
    // The name is encoded once, outside the loop, so that only the system call is timed.
    const QByteArray path = QFile::encodeName(zerosFile());
    for (auto _ : state) {
        struct stat status {};
        benchmark::DoNotOptimize(::stat(path.constData(), &status));
    }
}

// The time from the drop until the window's thread runs a timer again (what
// input would wait for), and until the document shows.
void BM_windowAnswersWhileADocumentLoads(benchmark::State& state)
{
    // The order of these objects matters: the controller keeps to the defaults and the window to
    // the controller, and destruction in reverse takes the window down first.
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("labmatch.ini")));
    AppDelegate controller(&defaults);
    MainWindow window(controller);
    window.show();
    const QString path = folder.filePath(QStringLiteral("large.cxf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no room for the document");
        return;
    }
    file.write(generatedDocument<cxf3Measurements>(int(state.range(0))).bytes);
    file.close();
    double loaded = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        double answered = -1;
        // The timer is set before the drop but can fire only once events are processed, so
        // whatever time the drop itself holds the thread counts towards the answer.
        QTimer::singleShot(0, &window, [&] { answered = double(clock.nsecsElapsed()) / 1e9; });
        window.dragView1()->takeDocumentAtPath(path);
        // Waiting for both conditions also keeps the timer's lambda within the life of the locals
        // it captures by reference, and lets one load end before the next round begins.
        while (answered < 0 || controller.loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        loaded = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(answered);
    }
    // Only the last round's loading time is reported; the answer times are what the benchmark
    // averages.
    state.counters["loaded_s"] = loaded;
}

} // namespace

BENCHMARK(BM_pickerFilterForALetter)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_plainScanOfTheLabels)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_refuseA300MBFileOfZeros)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_statOfTheFile)->Unit(benchmark::kMicrosecond);
// The count is fixed because the library would otherwise repeat until the reported answer times
// add up to its minimum, with a whole document loaded for each of them.
BENCHMARK(BM_windowAnswersWhileADocumentLoads)->Arg(20000)->UseManualTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The platform must be set before QApplication is constructed, since the constructor loads the
    // platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

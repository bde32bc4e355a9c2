// Time from process start to the main window's first paint, for Labmatch and
// for a bare Qt window and for one with a menu bar and text, side by side, all
// on the offscreen platform.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

namespace {

void timeFirstPaint(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LABMATCH_QUIT_AFTER_FIRST_PAINT", "1");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not paint and quit");
            return;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

void BM_LabmatchFirstPaint(benchmark::State& state)
{
    timeFirstPaint(state, QStringLiteral(LABMATCH_PROGRAM),
                   {QStringLiteral(LABMATCH_EXAMPLES "/reference.cxf"), QStringLiteral(LABMATCH_EXAMPLES "/sample.cxf")});
}

void BM_BareWindowFirstPaint(benchmark::State& state) { timeFirstPaint(state, QStringLiteral(BARE_WINDOW_PROGRAM), {}); }

void BM_MenuWindowFirstPaint(benchmark::State& state) { timeFirstPaint(state, QStringLiteral(MENU_WINDOW_PROGRAM), {}); }

BENCHMARK(BM_LabmatchFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

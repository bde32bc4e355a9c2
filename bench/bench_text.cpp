// The text toolbox's scanners and distances. csvRows reads a 10 MB table of
// measurements beside a plain split of the same text at its line feeds, so
// that the two rates compare on the same bytes in the same run; the distance
// of two long words reports its time, the table cells it fills a second, and the peak
// memory it adds to a process that already holds the two words.
#include "Common/CSVScanning.h"
#include "Common/Levenshtein.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qsizetype kTableBytes = 10 * 1000 * 1000;

// Rows as a spreadsheet exports them: quoted names, some holding a comma, a
// doubled quotation mark or a line break, and measured values.
const QString& measurementTable()
{
    static const QString table = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> value(-60, 95);
        QString text = QStringLiteral("Name,Note,L,a,b,Reflectance 400,Reflectance 700\r\n");
        for (int row = 1; text.size() < kTableBytes; ++row) {
            const char* note = row % 7 == 0 ? "\"dried, then measured\"" : row % 11 == 0 ? "\"two\r\nlines\""
                             : row % 13 == 0 ? "\"the \"\"pale\"\" one\"" : "";
            text += QStringLiteral("\"Patch %1\",%2,%3,%4,%5,%6,%7\r\n")
                        .arg(row)
                        .arg(QString::fromLatin1(note))
                        .arg(value(random), 0, 'f', 2)
                        .arg(value(random), 0, 'f', 2)
                        .arg(value(random), 0, 'f', 2)
                        .arg(value(random) / 100, 0, 'f', 4)
                        .arg(value(random) / 100, 0, 'f', 4);
        }
        return text;
    }();
    return table;
}

void setTableFigures(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * measurementTable().toUtf8().size());
}

void BM_csvRows(benchmark::State& state)
{
    const QString& table = measurementTable();
    for (auto _ : state) {
        QList<QStringList> rows = KPExtras::csvRows(table);
        benchmark::DoNotOptimize(rows);
    }
    setTableFigures(state);
}

void BM_lineSplit(benchmark::State& state)
{
    const QString& table = measurementTable();
    for (auto _ : state) {
        QStringList lines = table.split(u'\n');
        benchmark::DoNotOptimize(lines);
    }
    setTableFigures(state);
}

QString randomWord(std::mt19937& random, qsizetype length)
{
    std::uniform_int_distribution<int> letter(0, 25);
    QString word(length, Qt::Uninitialized);
    for (QChar& c : word)
        c = QChar(char16_t(u'a' + letter(random)));
    return word;
}

struct Words {
    QString first;
    QString second;
};

Words wordsOfLength(qsizetype length)
{
    std::mt19937 random(11);
    Words words{randomWord(random, length), randomWord(random, length)};
    return words;
}

// The peak resident size, in kilobytes, of a child that makes the two words
// and, when asked, measures their distance.
long childPeakKilobytes(qsizetype length, bool measure)
{
    const pid_t child = fork();
    if (child == 0) {
        const Words words = wordsOfLength(length);
        if (measure)
            benchmark::DoNotOptimize(Levenshtein::compareWithWord(words.first, words.second));
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

void BM_compareWithWord(benchmark::State& state)
{
    const qsizetype length = state.range(0);
    const Words words = wordsOfLength(length);
    for (auto _ : state)
        benchmark::DoNotOptimize(Levenshtein::compareWithWord(words.first, words.second));
    state.counters["cells_per_second"] =
        benchmark::Counter(double(length) * double(length) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["added_peak_kB"] = double(childPeakKilobytes(length, true) - childPeakKilobytes(length, false));
}

} // namespace

BENCHMARK(BM_csvRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lineSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_compareWithWord)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_compareWithWord)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

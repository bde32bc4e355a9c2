// The standards' database against the sqlite3 command, whole processes side
// by side, interleaved in shuffled rounds, the median of the per-round ratios
// printed:
// - `check` of a 1 000-patch sample (compared and recorded) against `compare
//   --each --csv` of the same pair followed by sqlite3 importing that CSV into
//   a fresh table in one transaction; goal 1.2× or less.
// - `trials --csv` of 10 000 trials against sqlite3's CSV of the same rows;
//   goal 1.5× or less.
// Every database lies in one scratch folder, on one filesystem.
//
//   standards_bench [patches] [trials] [rounds]      (default 1000, 10000 and 15, one more not counted)
#include "bench/GeneratedDocuments.h"
#include "bench/WholeProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <numeric>
#include <random>

using namespace wholeprocess;

namespace {

bool written(const QString& path, int patches)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    writeCxf3Document([&file](const QString& text) { file.write(text.toUtf8()); }, patches, 31);
    return true;
}

void printRatio(const char* what, const std::vector<std::vector<Cost>>& costs, double goal)
{
    std::vector<double> wall, cpu;
    for (size_t r = 0; r < costs[0].size(); ++r) {
        wall.push_back(costs[0][r].wall / costs[1][r].wall);
        cpu.push_back(costs[0][r].cpu / costs[1][r].cpu);
    }
    std::vector<double> ours, theirs;
    for (size_t r = 0; r < costs[0].size(); ++r) {
        ours.push_back(costs[0][r].wall);
        theirs.push_back(costs[1][r].wall);
    }
    std::printf("%s: wall %.3f× (%.3f-%.3f; %.1f ms against %.1f ms), cpu %.3f×, goal %.1f×: %s\n", what,
                median(wall), *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()),
                median(ours) * 1e3, median(theirs) * 1e3, median(cpu), goal, median(wall) <= goal ? "met" : "missed");
}

void runOrExit(const std::vector<std::string>& arguments)
{
    runOnce({arguments.front().c_str(), arguments});
}

} // namespace

int main(int argc, char** argv)
{
    const int patches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int trials = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    QTemporaryDir folder;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        setenv(name, folder.path().toLocal8Bit().constData(), 1);
    const std::string dir = folder.path().toStdString();
    const std::string reference = dir + "/reference.cxf", sample = dir + "/sample.cxf", one = dir + "/one.cxf";
    if (!written(QString::fromStdString(reference), patches) || !written(QString::fromStdString(sample), patches) ||
        !written(QString::fromStdString(one), 1))
        return 1;

    // check: recorded into a database that grows by a trial a round, as a workplace's does.
    const std::string checked = "--database=sqlite:" + dir + "/checked.sqlite";
    runOrExit({LABMATCH_PROGRAM, "standard", "add", checked, "bench", reference});
    const std::string csv = dir + "/each.csv", imported = dir + "/imported.sqlite";
    const std::string yardstick = std::string("\"$0\" compare --each --csv \"$1\" \"$2\" > \"$3\"; rm -f \"$4\"; ") +
                                  "sqlite3 \"$4\" \".import --csv $3 each\"";
    std::printf("%d patches, %d trials, %d rounds\n", patches, trials, rounds);
    printRatio("check / compare --each --csv + sqlite3 .import",
               runRounds({{"check", {LABMATCH_PROGRAM, "check", checked, "bench", sample}},
                          {"compare and import",
                           {"/bin/sh", "-c", yardstick, LABMATCH_PROGRAM, reference, sample, csv, imported}}},
                         rounds),
               1.2);

    // trials: 10 000 of one standard, recorded in one go.
    const std::string listed = "--database=sqlite:" + dir + "/listed.sqlite";
    const std::string database = dir + "/listed.sqlite";
    runOrExit({LABMATCH_PROGRAM, "standard", "add", listed, "bench", one});
    // A line on standard error a trial: not for the terminal.
    std::vector<std::string> recording{"/bin/sh", "-c", "exec \"$@\" 2>/dev/null", "sh", LABMATCH_PROGRAM,
                                       "check", listed, "bench"};
    for (int i = 0; i < trials; ++i)
        recording.push_back(one);
    runOrExit(recording);
    const std::string query =
        "SELECT t.id, t.measured_at, t.verdict, t.patches, t.passed, t.failed, t.mean_delta_e, t.largest_delta_e, "
        "t.tolerance, t.standard_id, t.sample_path FROM trials t JOIN standards s ON s.id = t.standard_id "
        "WHERE s.name = 'bench' ORDER BY t.measured_at DESC, t.id DESC";
    printRatio("trials --csv / sqlite3 -csv",
               runRounds({{"trials", {LABMATCH_PROGRAM, "trials", listed, "--csv", "bench"}},
                          {"sqlite3", {"/usr/bin/sqlite3", "-csv", "-header", database, query}}},
                         rounds),
               1.5);
    return 0;
}

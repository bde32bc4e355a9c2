// The command line's whole-process cost beside a minimal Qt Core program:
// each round runs every command once, in a shuffled order, so that each
// ratio compares runs that shared the machine's state; the medians of the
// per-round ratios are printed. Output goes to /dev/null, the preferences to
// an empty temporary folder.
//
//   command_line_bench [rounds]      (default 61, the first 3 not counted)
//
// With "tables", the large tables beside their yardsticks instead, on made-up
// CGATS documents: list --json and compare --each --json of a million patches
// beside their text, and the report of 100 000 beside compare --each --csv;
// the medians of the per-round ratios of wall time and of peak memory.
//
//   command_line_bench tables [rounds]   (default 7, the first 1 not counted)
#include "bench/WholeProcess.h"

#include <fstream>
#include <numeric>
#include <random>

using namespace wholeprocess;

namespace {

// A CGATS document of so many patches, L*a*b* of a made-up spread; the
// sample's values are the reference's moved a little, so some fail.
void writeCgats(const std::string& path, int patches, bool moved)
{
    std::ofstream out(path);
    out << "CGATS.17\nORIGINATOR\t\"bench\"\nNUMBER_OF_FIELDS\t5\nBEGIN_DATA_FORMAT\n"
           "SAMPLE_ID\tSAMPLE_NAME\tLAB_L\tLAB_A\tLAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t"
        << patches << "\nBEGIN_DATA\n";
    std::mt19937 values(1), moves(2);
    std::uniform_real_distribution<double> lightness(5, 95), chroma(-60, 60), move(-1, 1);
    char line[128];
    for (int i = 1; i <= patches; ++i) {
        double lab[3] = {lightness(values), chroma(values), chroma(values)};
        for (double& value : lab)
            value += moved ? move(moves) : 0;
        std::snprintf(line, sizeof line, "%d\t\"Patch %d\"\t%.2f\t%.2f\t%.2f\n", i, i, lab[0], lab[1], lab[2]);
        out << line;
    }
    out << "END_DATA\n";
}

// Each pair's two commands in turn, in a shuffled order each round.
int tables(int rounds, const std::string& folder)
{
    const int warmup = 1;
    const std::string program = LABMATCH_PROGRAM;
    const std::string reference = folder + "/reference-1m.txt", sample = folder + "/sample-1m.txt";
    const std::string reference100k = folder + "/reference-100k.txt", sample100k = folder + "/sample-100k.txt";
    writeCgats(reference, 1000000, false);
    writeCgats(sample, 1000000, true);
    writeCgats(reference100k, 100000, false);
    writeCgats(sample100k, 100000, true);
    const std::string pdf = folder + "/report.pdf";
    struct Pair {
        Command measured, yardstick;
    };
    const std::vector<Pair> pairs = {
        {{"list --json, 1M", {program, "list", "--json", sample}}, {"list", {program, "list", sample}}},
        {{"compare --each --json, 1M", {program, "compare", "--each", "--json", reference, sample}},
         {"compare --each", {program, "compare", "--each", reference, sample}}},
        {{"report, 100k", {program, "report", "-o", pdf, reference100k, sample100k}},
         {"compare --each --csv", {program, "compare", "--each", "--csv", reference100k, sample100k}}},
    };
    std::vector<std::vector<std::pair<Cost, Cost>>> costs(pairs.size());
    std::vector<size_t> order(2 * pairs.size());
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 shuffle(12345);
    for (int round = 0; round < warmup + rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        std::vector<std::pair<Cost, Cost>> these(pairs.size());
        for (size_t c : order) {
            const Pair& pair = pairs[c / 2];
            (c % 2 ? these[c / 2].second : these[c / 2].first) = runOnce(c % 2 ? pair.yardstick : pair.measured);
        }
        if (round >= warmup)
            for (size_t p = 0; p < pairs.size(); ++p)
                costs[p].push_back(these[p]);
    }
    for (const std::string& file : {reference, sample, reference100k, sample100k, pdf})
        std::remove(file.c_str());

    std::printf("%-26s %-22s %10s %10s %10s %10s\n", "command", "yardstick", "wall s", "peak MiB", "wall ratio",
                "peak ratio");
    for (size_t p = 0; p < pairs.size(); ++p) {
        std::vector<double> wall, peak, wallRatio, peakRatio;
        for (const auto& [measured, yardstick] : costs[p]) {
            wall.push_back(measured.wall);
            peak.push_back(measured.peak / 1024);
            wallRatio.push_back(measured.wall / yardstick.wall);
            peakRatio.push_back(measured.peak / yardstick.peak);
        }
        std::printf("%-26s %-22s %10.3f %10.1f %10.3f %10.3f\n", pairs[p].measured.label, pairs[p].yardstick.label,
                    median(wall), median(peak), median(wallRatio), median(peakRatio));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool large = argc > 1 && std::string(argv[1]) == "tables";
    if (large) {
        --argc;
        ++argv;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : large ? 7 : 61;
    const int warmup = 3;
    char folder[] = "/tmp/command_line_bench.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("XDG_CONFIG_HOME", folder, 1);
    if (large) {
        const int status = tables(rounds, folder);
        rmdir(folder);
        return status;
    }

    const std::string examples = LABMATCH_EXAMPLES;
    const std::vector<Command> commands = {
        {"yardstick", {CORE_YARDSTICK_PROGRAM}},
        {"labmatch --version", {LABMATCH_PROGRAM, "--version"}},
        {"labmatch compare", {LABMATCH_PROGRAM, "compare", examples + "/reference.cxf", examples + "/sample.cxf"}},
    };
    std::vector<std::vector<Cost>> costs(commands.size());
    std::vector<size_t> order(commands.size());
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 shuffle(12345);
    for (int round = 0; round < warmup + rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (size_t c : order) {
            const Cost cost = runOnce(commands[c]);
            if (round >= warmup)
                costs[c].push_back(cost);
        }
    }
    rmdir(folder);

    std::printf("%-22s %12s %12s %14s %14s\n", "command", "wall ms", "cpu ms", "wall ratio", "cpu ratio");
    for (size_t c = 0; c < commands.size(); ++c) {
        std::vector<double> wall, cpu, wallRatio, cpuRatio;
        for (int r = 0; r < rounds; ++r) {
            const Cost& mine = costs[c][r];
            const Cost& yardstick = costs[0][r];
            wall.push_back(mine.wall * 1e3);
            cpu.push_back(mine.cpu * 1e3);
            wallRatio.push_back(mine.wall / yardstick.wall);
            if (yardstick.cpu > 0)
                cpuRatio.push_back(mine.cpu / yardstick.cpu);
        }
        std::printf("%-22s %12.3f %12.3f %14.3f %14.3f\n", commands[c].label, median(wall), median(cpu),
                    median(wallRatio), cpuRatio.empty() ? 0.0 : median(cpuRatio));
    }
    return 0;
}

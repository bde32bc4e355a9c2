// The command line's whole-process cost beside a minimal Qt Core program:
// each round runs every command once, in a shuffled order, so that each
// ratio compares runs that shared the machine's state; the medians of the
// per-round ratios are printed. Output goes to /dev/null, the preferences to
// an empty temporary folder.
//
//   command_line_bench [rounds]      (default 61, the first 3 not counted)
#include "bench/WholeProcess.h"

#include <numeric>
#include <random>

using namespace wholeprocess;

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 61;
    const int warmup = 3;
    char folder[] = "/tmp/command_line_bench.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("XDG_CONFIG_HOME", folder, 1);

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

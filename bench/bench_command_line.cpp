// The command line's whole-process cost beside a minimal Qt Core program:
// each round runs every command once, in a shuffled order, so that each
// ratio compares runs that shared the machine's state; the medians of the
// per-round ratios are printed. Output goes to /dev/null, the preferences to
// an empty temporary folder.
//
//   command_line_bench [rounds]      (default 61, the first 3 not counted)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Command {
    const char* label;
    std::vector<std::string> arguments;
};

struct Cost {
    double wall = 0; // seconds
    double cpu = 0; // user + system seconds
};

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// One run from spawn to reaping; exits the benchmark on a command that cannot run.
Cost runOnce(const Command& command)
{
    std::vector<char*> argv;
    for (const std::string& argument : command.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    // 0 and 1 (a match, a mismatch) are the command's answers; anything else is a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "%s failed\n", command.label);
        std::exit(1);
    }
    return {std::chrono::duration<double>(end - start).count(), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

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

// Whole-process runs for the benchmarks that compare commands side by side:
// one run from spawn to reaping, its wall and CPU time and its peak memory, standard output to
// /dev/null, and the median the ratios are read at.
#pragma once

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

namespace wholeprocess {

struct Command {
    const char* label;
    std::vector<std::string> arguments;
};

struct Cost {
    double wall = 0; // seconds
    double cpu = 0; // user + system seconds
    double peak = 0; // the largest resident set, KiB
};

inline double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// One run from spawn to reaping; exits the benchmark on a command that cannot run.
inline Cost runOnce(const Command& command)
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
    return {std::chrono::duration<double>(end - start).count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
            double(usage.ru_maxrss)};
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each command's runs, in rounds of a shuffled order (so that a drift of the
// machine falls on all alike); the first round warms up and is left out.
inline std::vector<std::vector<Cost>> runRounds(const std::vector<Command>& commands, int rounds)
{
    std::vector<std::vector<Cost>> costs(commands.size());
    std::vector<size_t> order(commands.size());
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 shuffle(12345);
    for (int round = 0; round < 1 + rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (size_t c : order) {
            const Cost cost = runOnce(commands[c]);
            if (round > 0)
                costs[c].push_back(cost);
        }
    }
    return costs;
}

} // namespace wholeprocess

#pragma once

// A tiny harness: each benchmark times our code and the floor of the same work (the bare cost of
// touching the same bytes) in the same run, best of several rounds, and prints their ratio.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct Benchmark {
    std::string Name;
    std::function<long()> Ours;   // returns something derived from the work, so it is not optimised away
    std::function<long()> Floor;
    double Goal = 1.5;            // the ratio we aim to stay below
    std::function<std::string()> Note;  // printed under the ratio, when set (peak memory, say)
    std::function<void()> BeforeOurs;   // untimed, before each timed round of ours
};

// Work a benchmark runs in a child process of its own, so its peak memory can be told apart:
// the benchmarks binary started as "benchmarks --child NAME ARGS..." runs ChildModes()[NAME].
std::vector<std::pair<std::string, std::function<int(int, char**)>>>& ChildModes();

struct RegisterChildMode {
    RegisterChildMode(std::string name, std::function<int(int, char**)> run) {
        ChildModes().emplace_back(std::move(name), std::move(run));
    }
};

std::vector<Benchmark>& Benchmarks();

struct RegisterBenchmark {
    explicit RegisterBenchmark(Benchmark b) { Benchmarks().push_back(std::move(b)); }
};

inline double BestSeconds(const std::function<long()>& work, int rounds, long& sink,
                          const std::function<void()>& before = {}) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        if (before) before();
        const auto start = std::chrono::steady_clock::now();
        sink += work();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < best) best = seconds;
    }
    return best;
}

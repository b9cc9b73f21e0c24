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
};

std::vector<Benchmark>& Benchmarks();

struct RegisterBenchmark {
    explicit RegisterBenchmark(Benchmark b) { Benchmarks().push_back(std::move(b)); }
};

inline double BestSeconds(const std::function<long()>& work, int rounds, long& sink) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        sink += work();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < best) best = seconds;
    }
    return best;
}

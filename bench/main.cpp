#include "Ratio.h"

#include <QCoreApplication>

#include <cstdlib>

std::vector<Benchmark>& Benchmarks() {
    static std::vector<Benchmark> all;
    return all;
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = std::getenv("GH_BENCH_ROUNDS") ? std::atoi(std::getenv("GH_BENCH_ROUNDS")) : 7;
    long sink = 0;
    std::printf("%-44s %12s %12s %8s %6s\n", "benchmark", "ours (ms)", "floor (ms)", "ratio", "goal");
    const char* filter = std::getenv("GH_BENCH_FILTER");
    for (const Benchmark& b : Benchmarks()) {
        if (filter && b.Name.find(filter) == std::string::npos) continue;
        const double floor = BestSeconds(b.Floor, rounds, sink);
        const double ours = BestSeconds(b.Ours, rounds, sink);
        std::printf("%-44s %12.2f %12.2f %7.2fx %5.1fx%s\n", b.Name.c_str(), ours * 1e3, floor * 1e3, ours / floor, b.Goal,
                    ours / floor > b.Goal ? "  over goal" : "");
    }
    return sink == 42 ? 1 : 0;
}

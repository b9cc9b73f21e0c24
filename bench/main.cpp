/*
 * Runs the registered benchmarks one after another and prints a table of best times, ratios and
 * goals. Static objects elsewhere fill the two lists before main starts; main then either hands
 * over to one child mode or walks the benchmark list.
 */
#include "Ratio.h"

#include <QApplication>

#include <cstdlib>
#include <string>

std::vector<Benchmark>& Benchmarks() {
    // Built on first call, so registration works whatever order the source files' static objects
    // are initialised in.
    static std::vector<Benchmark> all;
    return all;
}

std::vector<std::pair<std::string, std::function<int(int, char**)>>>& ChildModes() {
    static std::vector<std::pair<std::string, std::function<int(int, char**)>>> all;
    return all;
}

int main(int argc, char* argv[]) {
    // Comes before the platform default and QApplication, so a child mode creates its own
    // application.
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        for (const auto& [name, run] : ChildModes()) {
            if (name == argv[2]) return run(argc - 3, argv + 3);
        }
        return 64;
    }
    // Widgets are measured on the offscreen platform unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = std::getenv("GH_BENCH_ROUNDS") ? std::atoi(std::getenv("GH_BENCH_ROUNDS")) : 7;
    long sink = 0;
    std::printf("%-44s %12s %12s %8s %6s\n", "benchmark", "ours (ms)", "floor (ms)", "ratio", "goal");
    const char* filter = std::getenv("GH_BENCH_FILTER");
    for (const Benchmark& b : Benchmarks()) {
        // Case-sensitive substring match on the name.
        if (filter && b.Name.find(filter) == std::string::npos) continue;
        if (!b.Ours) {  // a benchmark that reports its own figures
            std::printf("%s\n    %s\n", b.Name.c_str(), b.Note().c_str());
            continue;
        }
        const double floor = BestSeconds(b.Floor, rounds, sink);
        const double ours = BestSeconds(b.Ours, rounds, sink, b.BeforeOurs);
        // Floor 10 ms and ours 16 ms print 1.60x, over a 1.5 goal.
        std::printf("%-44s %12.2f %12.2f %7.2fx %5.1fx%s\n", b.Name.c_str(), ours * 1e3, floor * 1e3, ours / floor, b.Goal,
                    ours / floor > b.Goal ? "  over goal" : "");
        if (b.Note) std::printf("    %s\n", b.Note().c_str());
    }
    return sink == 42 ? 1 : 0;
}

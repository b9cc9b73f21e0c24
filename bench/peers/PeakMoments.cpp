// The moments of a process's peak memory: every few milliseconds reads the process's resident
// memory by kind and its high-water mark (VmHWM), then resets the mark to what is resident now
// (writing 5 to /proc/PID/clear_refs), so each sample's mark is the highest the process held since
// the sample before, however short that moment was. Prints the highest mark, the samples whose mark
// is within a megabyte of it (when, and what was resident at the sample: anonymous, shared, files),
// and the highest mark of each quarter second, so the moment that sets the peak can be named
// (a decode, a transition) and the run's rhythm seen.
//   peak_moments PID SECONDS [INTERVAL_MS, 4]
// Needs the right to write the process's clear_refs (the same user, or root). The mark is reset,
// so the process's own VmHWM afterwards says nothing about the time before.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Sample {
    double Seconds;
    long Hwm, Rss, Anon, Shmem, File;  // kB
};

bool Read(const std::string& path, Sample& sample) {
    std::ifstream status(path);
    if (!status) return false;
    std::string line;
    while (std::getline(status, line)) {
        long* field = nullptr;
        if (line.rfind("VmHWM:", 0) == 0) field = &sample.Hwm;
        else if (line.rfind("VmRSS:", 0) == 0) field = &sample.Rss;
        else if (line.rfind("RssAnon:", 0) == 0) field = &sample.Anon;
        else if (line.rfind("RssShmem:", 0) == 0) field = &sample.Shmem;
        else if (line.rfind("RssFile:", 0) == 0) field = &sample.File;
        if (field) *field = std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
    }
    return sample.Hwm > 0;
}

double Mb(long kb) { return double(kb) / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: peak_moments PID SECONDS [INTERVAL_MS]\n");
        return 2;
    }
    const std::string pid = argv[1];
    const double seconds = std::atof(argv[2]);
    const int intervalMs = argc > 3 ? std::atoi(argv[3]) : 4;
    const std::string statusPath = "/proc/" + pid + "/status";
    std::ofstream clear("/proc/" + pid + "/clear_refs");
    if (!clear) {
        std::fprintf(stderr, "peak_moments: cannot write /proc/%s/clear_refs\n", pid.c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<Sample> samples;
    for (;;) {
        const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (at >= seconds) break;
        Sample sample{at, 0, 0, 0, 0, 0};
        if (!Read(statusPath, sample)) break;  // the process has ended
        samples.push_back(sample);
        clear << "5" << std::flush;
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
    if (samples.empty()) {
        std::fprintf(stderr, "peak_moments: process %s not found\n", pid.c_str());
        return 1;
    }
    long highest = 0;
    for (const Sample& s : samples) highest = std::max(highest, s.Hwm);
    std::printf("peak (highest VmHWM between two samples %d ms apart): %.1f MB over %zu samples\n", intervalMs, Mb(highest),
                samples.size());
    std::printf("moments within 1 MB of it (s since start: mark, resident at the sample: all, anonymous, shared, files):\n");
    int near = 0;
    for (const Sample& s : samples) {
        if (s.Hwm + 1024 < highest) continue;
        if (++near > 12) continue;
        std::printf("  %7.3f s: %.1f MB; %.1f MB: anon %.1f, shmem %.1f, file %.1f\n", s.Seconds, Mb(s.Hwm), Mb(s.Rss), Mb(s.Anon),
                    Mb(s.Shmem), Mb(s.File));
    }
    if (near > 12) std::printf("  and %d more\n", near - 12);
    std::map<int, long> quarters;
    for (const Sample& s : samples) {
        long& q = quarters[int(s.Seconds * 4)];
        q = std::max(q, s.Hwm);
    }
    std::printf("highest mark of each quarter second (s:MB):");
    for (const auto& [quarter, kb] : quarters) std::printf(" %.2f:%.0f", double(quarter) / 4, Mb(kb));
    std::printf("\n");
    return 0;
}

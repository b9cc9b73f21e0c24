// A picture smaller than its box, enlarged into the box as a 3840 x 2160 show does for a 2560 x 1920
// photo (a box of 2880 x 2160): the enlarger drawing straight into the box's pixels, against the
// floor of writing that many bytes (a memcpy of the box's size), and against QImage's smooth
// scaling of the same, which the show used before (it makes a copy of the box's size, on several
// threads). The note gives both in CPU time, all threads counted, and whether their bytes agree.
#include "Ratio.h"

#include "picture/Enlarger.h"

#include <QImage>

#include <cstring>
#include <ctime>
#include <random>

namespace {

const QSize Source(2560, 1920), Box(2880, 2160);

struct Pictures {
    QImage Photo{Source, QImage::Format_RGB32};
    QImage BoxPixels{Box, QImage::Format_RGB32};
    QImage Copy{Box, QImage::Format_RGB32};
    Pictures() {
        // Smooth gradients with fine noise, as a photo has.
        std::mt19937 random(3);
        for (int y = 0; y < Photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(Photo.scanLine(y));
            for (int x = 0; x < Photo.width(); ++x)
                line[x] = qRgb((x / 10 + int(random() % 8)) % 256, (y / 8 + int(random() % 8)) % 256, ((x ^ y) & 63) + 96);
        }
        BoxPixels.fill(Qt::black);
        Copy.fill(Qt::black);
    }
};

Pictures& Data() {
    static Pictures pictures;
    return pictures;
}

long Ours() {
    Pictures& p = Data();
    Enlarger(p.Photo.constBits(), p.Photo.bytesPerLine(), Source.width(), Source.height(), Box.width(), Box.height())
        .Draw(0, 0, Box.width(), Box.height(), p.BoxPixels.bits(), p.BoxPixels.bytesPerLine());
    return p.BoxPixels.constBits()[4 * 1000];
}

long Memcpy() {
    Pictures& p = Data();
    std::memcpy(p.BoxPixels.bits(), p.Copy.constBits(), std::size_t(p.Copy.sizeInBytes()));
    return p.BoxPixels.constBits()[4 * 1000];
}

long QtSmooth() { return Data().Photo.scaled(Box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).constBits()[4 * 1000]; }

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The least CPU time of several rounds, every thread of the process counted.
double BestCpu(long (*work)(), long& sink) {
    double best = 1e300;
    for (int i = 0; i < 7; ++i) {
        const double start = CpuSeconds();
        sink += work();
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

std::string CpuNote() {
    long sink = 0;
    const double ours = BestCpu(Ours, sink), qt = BestCpu(QtSmooth, sink);
    const bool wide = Enlarger::UseWideSteps(false);
    const double narrow = BestCpu(Ours, sink);
    Enlarger::UseWideSteps(wide);
    Ours();
    const QImage expected = Data().Photo.scaled(Box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool same = std::memcmp(expected.constBits(), Data().BoxPixels.constBits(), std::size_t(expected.sizeInBytes())) == 0;
    char text[300];
    std::snprintf(text, sizeof text,
                  "CPU time: ours %.2f ms (128-bit steps %.2f ms), Qt's smooth scale %.2f ms (all its threads): %.2fx (goal under 0.25x)%s; "
                  "same bytes: %s%s",
                  ours * 1e3, narrow * 1e3, qt * 1e3, ours / qt, ours / qt > 0.25 ? "  over goal" : "", same ? "yes" : "NO",
                  sink == 42 ? " " : "");
    return text;
}

const RegisterBenchmark AgainstMemcpy({"enlarge 2560x1920 to 2880x2160, against memcpy", Ours, Memcpy, 4.0, {}, {}});
// Qt's scaler runs on as many threads as there are cores: its wall time says little of its cost.
const RegisterBenchmark AgainstQt({"enlarge 2560x1920 to 2880x2160, against Qt's smooth scale", {}, {}, 0, CpuNote, {}});

}  // namespace

// The reading thread's work for each photo, alone: a photo loaded as the show loads it for a box
// of its own proportions on a screen of the size given, again and again, timed by the process's
// CPU clock (the kernel's fresh pages included). Prints the best and the mean of each photo's
// loads; run two builds in turn to set one against the other. GH_KEEP_COEFFICIENTS=1 keeps a
// progressive photo's coefficients and the reused pixels resident through its decode (they are
// given back as the decode passes them unless told), to set the two against each other.
//   photo_loads WIDTH HEIGHT LOADS PHOTO...
#include "picture/JpegPicture.h"
#include "picture/Picture.h"
#include "picture/RecycledImage.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: photo_loads WIDTH HEIGHT LOADS PHOTO...\n");
        return 64;
    }
    const QSize screen(std::atoi(argv[1]), std::atoi(argv[2]));
    const int loads = std::max(1, std::atoi(argv[3]));
    if (qEnvironmentVariableIntValue("GH_KEEP_COEFFICIENTS") == 1) GiveBackJpegCoefficients(false);
    // As the show's reading thread: the decoded pixels' buffer made for the whole screen.
    const RecycledImageRoom room(screen);
    const auto box = [screen](QSize natural) { return natural.scaled(screen, Qt::KeepAspectRatio).boundedTo(natural); };
    double sumOfMeans = 0;
    for (int i = 4; i < argc; ++i) {
        double best = 1e9, total = 0;
        QSize drawn;
        for (int n = 0; n < loads; ++n) {
            const double start = CpuSeconds();
            const Picture picture = LoadPictureFitted(QString::fromLocal8Bit(argv[i]), box, 15, 15);
            const double spent = CpuSeconds() - start;
            drawn = picture.Pixels().size();
            best = std::min(best, spent);
            total += spent;
        }
        sumOfMeans += total / loads;
        std::printf("%-44s %5d x %-5d best %6.1f ms, mean %6.1f ms\n", QFileInfo(QString::fromLocal8Bit(argv[i])).fileName().toLocal8Bit().constData(),
                    drawn.width(), drawn.height(), best * 1e3, total / loads * 1e3);
    }
    std::printf("all photos: %.1f ms (the sum of the means)\n", sumOfMeans * 1e3);
    return 0;
}

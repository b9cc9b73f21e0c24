// The floors of a slide's CPU in the side-by-side run, measured in turn photo by photo so that the
// machine's changing speed falls on both alike: djpeg decoding each photo in full (what the figures
// are divided by), and djpeg asked for what the show asks libjpeg-turbo for (the same scale and
// shortcuts, for the size the show draws the photo at on a screen of this size, proportions kept),
// which is the decoder's own share of a slide: no work around the decoder goes below it.
//   decoder_floor WIDTH HEIGHT ROUNDS PHOTO...   prints "FULL SHOWN": CPU seconds a photo, each
#include "picture/JpegPicture.h"
#include "show/Preloader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The options that make djpeg decode a photo as the show does.
std::vector<std::string> ShownOptions(const char* path, const SlideDecodeTarget& target) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const auto frame = ReadJpegFrame(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
    if (!frame) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool sideways = QImageReader(&buffer, "jpeg").transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize drawn = target(sideways ? frame->Stored.transposed() : frame->Stored);
    const JpegDecodePlan plan = PlanJpegDecode(frame->Stored, sideways ? drawn.transposed() : drawn);
    std::vector<std::string> options{"-scale", "1/" + std::to_string(plan.Denominator)};
    if (plan.PlainUpsampling) options.emplace_back("-nosmooth");
    if (plan.FastDct) options.insert(options.end(), {"-dct", "fast"});
    return options;
}

// The CPU seconds (user and system) of one djpeg run; negative when it failed.
double Djpeg(std::vector<std::string> options, const char* path) {
    std::vector<std::string> words{"djpeg"};
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), {"-outfile", "/dev/null", path});
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 5) return 64;
    const SlideDecodeTarget target{QSize(std::atoi(argv[1]), std::atoi(argv[2])), 15, 15, false};
    const int rounds = std::max(1, std::atoi(argv[3]));
    std::vector<std::vector<std::string>> shown;
    for (int i = 4; i < argc; ++i) {
        shown.push_back(ShownOptions(argv[i], target));
        if (shown.back().empty()) {
            std::fprintf(stderr, "decoder_floor: %s is not a JPEG that can be read\n", argv[i]);
            return 1;
        }
    }
    double full = 0, asShown = 0;
    for (int r = 0; r < rounds; ++r) {
        for (int i = 4; i < argc; ++i) {
            const double a = Djpeg({}, argv[i]), b = Djpeg(shown[std::size_t(i - 4)], argv[i]);
            if (a < 0 || b < 0) {
                std::fprintf(stderr, "decoder_floor: djpeg failed on %s\n", argv[i]);
                return 1;
            }
            full += a, asShown += b;
        }
    }
    const double runs = double(rounds) * (argc - 4);
    std::printf("%.5f %.5f\n", full / runs, asShown / runs);
    return 0;
}

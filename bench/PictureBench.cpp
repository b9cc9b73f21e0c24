// Loading a 24-megapixel JPEG for a 1920 × 1080 screen: against djpeg decoding at the M/8 scale
// that covers the same size (the floor of libjpeg's own scaled decoding), and against decoding the
// whole picture with QImageReader followed by a smooth scale. The peak memory of one load, measured
// in a child process of its own, is set against the screen's RGBA size.
#include "Ratio.h"

#include "picture/Picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QSize Screen(1920, 1080);

struct Photo {
    QTemporaryDir Temp;
    QString Path;
    Photo() {
        Path = Temp.path() + "/photo-24mp.jpg";
        // Smooth gradients with fine detail, as a photo has, at 6000 × 4000.
        QImage image(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x / 24) % 256, (y / 16) % 256, ((x ^ y) & 63) + 96);
        }
        image.save(Path, "jpg", 90);
    }
};

Photo& Data() {
    static Photo photo;
    return photo;
}

// The smallest M/8 at which libjpeg's output still covers what our loader decodes.
QString DjpegScale() {
    const QSize natural = QImageReader(Data().Path).size();
    const QSize decode = DecodeSize(natural, Screen);
    for (int m = 1; m <= 8; ++m) {
        if (natural.width() * m / 8 >= decode.width() && natural.height() * m / 8 >= decode.height())
            return QStringLiteral("%1/8").arg(m);
    }
    return QStringLiteral("8/8");
}

long Ours() { return LoadPicture(Data().Path, Screen, 15, 15).Pixels().width(); }

long Djpeg() {
    QProcess djpeg;
    djpeg.start(QStringLiteral("djpeg"), {"-scale", DjpegScale(), "-outfile", "/dev/null", Data().Path});
    djpeg.waitForFinished(-1);
    return djpeg.exitCode() == 0 ? 1 : 0;
}

long FullDecodeAndScale() {
    QImageReader reader(Data().Path);
    reader.setAutoTransform(true);
    const QImage whole = reader.read();
    return whole.scaled(DecodeSize(whole.size(), Screen), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).width();
}

// Peak resident memory of a child that loads the photo, less that of a child that only starts.
long ChildPeakKB(bool load) {
    const pid_t pid = fork();
    if (pid == 0) {
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        const QByteArray path = QFile::encodeName(Data().Path);
        execl(self.constData(), self.constData(), "--child", "load-picture", load ? "1" : "0", path.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

std::string PeakMemory() {
    const long baseline = ChildPeakKB(false);
    const long loaded = ChildPeakKB(true);
    const double mb = (loaded - baseline) / 1024.0;
    const double screenMb = Screen.width() * Screen.height() * 4 / (1024.0 * 1024.0);
    char text[200];
    std::snprintf(text, sizeof text, "peak memory of one load: %.1f MB = %.2fx the screen's RGBA size (goal under 3x); djpeg scale %s",
                  mb, mb / screenMb, DjpegScale().toLatin1().constData());
    return text;
}

const RegisterChildMode Child("load-picture", [](int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 64;
    if (std::string(argv[0]) == "1") LoadPicture(QString::fromLocal8Bit(argv[1]), Screen, 15, 15);
    return 0;
});

const RegisterBenchmark AgainstDjpeg({"24 MP JPEG for 1920x1080, against djpeg", Ours, Djpeg, 1.2, PeakMemory, {}});
const RegisterBenchmark AgainstFullDecode({"24 MP JPEG for 1920x1080, against full decode", Ours, FullDecodeAndScale, 1.0, {}, {}});

}  // namespace

// The screen sampler of the side-by-side run: watches a few points of the screen while a slide
// show runs and notes when a new picture appears, and what the show's process has used by then.
//   screen_sampler PID SECONDS
// prints: slides=N first=S last=S cpu_first=S cpu_last=S peak_kb=K
// (times in seconds since the sampler started; cpu in seconds of the process's user and system
// time, read from the kernel's accounts at the first and the last new picture).
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

double CpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

long PeakKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc < 3) return 64;
    const qint64 pid = std::atoll(argv[1]);
    const double seconds = std::atof(argv[2]);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    QElapsedTimer clock;
    clock.start();
    QByteArray stable, candidate;
    int seen = 0, slides = 0;
    double first = -1, last = -1, cpuFirst = -1, cpuLast = -1, candidateAt = 0;
    while (clock.elapsed() < seconds * 1000) {
        const double now = clock.nsecsElapsed() / 1e9;
        // Nine points spread over the screen: any two photos differ at some of them.
        QByteArray signature;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                const QImage pixel = screen->grabWindow(0, area.width() * i / 4, area.height() * j / 4, 1, 1).toImage();
                const QRgb rgb = pixel.isNull() ? 0 : pixel.pixel(0, 0);
                signature.append(reinterpret_cast<const char*>(&rgb), sizeof rgb);
            }
        if (signature != candidate) {
            candidate = signature;
            candidateAt = now;
            seen = 1;
        } else if (++seen == 2 && candidate != stable && candidate.count('\0') < candidate.size() * 3 / 4) {
            // A new picture that stayed for two samples (not the black of a screen being cleared).
            stable = candidate;
            ++slides;
            last = candidateAt;
            cpuLast = CpuSeconds(pid);
            if (first < 0) first = last, cpuFirst = cpuLast;
        }
        QThread::msleep(15);
    }
    std::printf("slides=%d first=%.3f last=%.3f cpu_first=%.3f cpu_last=%.3f peak_kb=%ld\n", slides, first, last, cpuFirst,
                cpuLast, PeakKb(pid));
    return 0;
}

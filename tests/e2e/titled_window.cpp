// Helpers for the tests on a real X server:
//   titled_window TITLE   a plain top-level window with that title; prints "ready" once it is
//                         mapped, then stays until it is killed
//   titled_window --shot [PNG]  prints the size of the screen, the share of its pixels that are
//                         black, the colour at its centre and how many light pixels its bottom-left
//                         corner holds (where a slide's comment shows)
//   titled_window --picture COLOUR WIDTH HEIGHT PATH  writes a picture of one colour
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) return 64;
    if (std::strcmp(argv[1], "--shot") == 0) {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        qint64 black = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) black += (shot.pixel(x, y) & 0xFFFFFF) == 0;
        int light = 0;
        for (int y = shot.height() - 80; y < shot.height(); ++y)
            for (int x = 0; x < 400; ++x) light += qGray(shot.pixel(x, y)) > 200;
        std::printf("%dx%d black=%.4f centre=%s bottomleft_light=%d\n", shot.width(), shot.height(),
                    double(black) / (qint64(shot.width()) * shot.height()),
                    QColor(shot.pixel(shot.width() / 2, shot.height() / 2)).name().toLatin1().constData(), light);
        if (argc > 2) shot.save(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (std::strcmp(argv[1], "--picture") == 0 && argc == 6) {
        QImage picture(std::atoi(argv[3]), std::atoi(argv[4]), QImage::Format_RGB32);
        picture.fill(QColor(QString::fromLatin1(argv[2])));
        return picture.save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
    }
    QWidget window;
    window.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    window.resize(200, 100);
    window.show();
    QTimer::singleShot(200, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    return app.exec();
}

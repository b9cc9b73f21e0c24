// Helpers for the tests on a real X server:
//   titled_window TITLE   a plain top-level window with that title; prints "ready" once it is
//                         mapped, then stays until it is killed
//   titled_window --shot  prints the size of the screen and the share of its pixels that are black
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) return 64;
    if (std::strcmp(argv[1], "--shot") == 0) {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        qint64 black = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) black += (shot.pixel(x, y) & 0xFFFFFF) == 0;
        std::printf("%dx%d black=%.4f\n", shot.width(), shot.height(), double(black) / (qint64(shot.width()) * shot.height()));
        if (argc > 2) shot.save(QString::fromLocal8Bit(argv[2]));
        return 0;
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

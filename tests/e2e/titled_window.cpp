// Helpers for the tests on a real X server:
//   titled_window TITLE   a plain top-level window with that title; prints "ready" once it is
//                         mapped, then stays until it is killed
//   titled_window --shot [PNG]  prints the size of the screen, the share of its pixels that are
//                         black, the colour at its centre and how many light pixels its bottom-left
//                         corner holds (where a slide's comment shows)
//   titled_window --shot-all PNG  saves every monitor, side by side as the desktop lays them out
//   titled_window --picture COLOUR WIDTH HEIGHT PATH  writes a picture of one colour
//   titled_window --pattern WIDTH HEIGHT PATH  writes a picture whose colour tells where each pixel
//                         is (red across, green down, blue from both): a row shifted or cut shows
//   titled_window --at X Y  prints the colour of the screen at X, Y
//   titled_window --box     prints the box around everything on the screen that is not black
//                           ("box=X,Y,WxH") and the colours a quarter and three quarters down it
//   titled_window --delete ID  sends the window manager's delete message to window ID
//   titled_window --close ID  asks the window manager to close window ID (_NET_CLOSE_WINDOW to the
//                         root window, as a pager or a taskbar does)
//   titled_window TITLE WIDTH HEIGHT  a window of that size; prints "ready" and its window id
//   titled_window --compare PNG X Y  prints how many pixels of the screen, from X, Y on, differ
//                         from the picture PNG (as large as the picture)
//   titled_window --column X MS  samples the screen's column X as fast as the server answers for
//                         MS milliseconds; prints one line per sample: the milliseconds since the
//                         start and the column as runs of colour from the top, "#rrggbb:FIRST-LAST"
//   titled_window --bypass TITLE WIDTH HEIGHT  the same past the window manager (override-redirect),
//                         mapped above every other window, as menus and notifications are
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) return 64;
    if (std::strcmp(argv[1], "--shot-all") == 0 && argc == 3) {
        // Every monitor side by side as the desktop lays them out, in one picture.
        QRect desktop;
        for (QScreen* screen : QGuiApplication::screens()) desktop |= screen->geometry();
        QImage all(desktop.size(), QImage::Format_RGB32);
        all.fill(Qt::black);
        QPainter painter(&all);
        for (QScreen* screen : QGuiApplication::screens())
            painter.drawImage(screen->geometry().topLeft() - desktop.topLeft(), screen->grabWindow(0).toImage());
        painter.end();
        return all.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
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
    if (std::strcmp(argv[1], "--box") == 0) {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                if (std::max({qRed(p), qGreen(p), qBlue(p)}) <= 40) continue;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            }
        if (right < 0) {
            std::printf("box=none\n");
            return 0;
        }
        const int cx = (left + right) / 2, h = bottom - top + 1;
        std::printf("box=%d,%d,%dx%d upper=%s lower=%s\n", left, top, right - left + 1, h,
                    QColor(shot.pixel(cx, top + h / 4)).name().toLatin1().constData(),
                    QColor(shot.pixel(cx, top + 3 * h / 4)).name().toLatin1().constData());
        return 0;
    }
    if (std::strcmp(argv[1], "--at") == 0 && argc == 4) {
        // The screen that holds the point: with several monitors the desktop spans them all.
        const QPoint at(std::atoi(argv[2]), std::atoi(argv[3]));
        QScreen* screen = QGuiApplication::screenAt(at);
        if (!screen) screen = QGuiApplication::primaryScreen();
        const QPoint local = at - screen->geometry().topLeft();
        const QImage shot = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
        std::printf("%s\n", QColor(shot.pixel(0, 0)).name().toLatin1().constData());
        return 0;
    }
    if (std::strcmp(argv[1], "--compare") == 0 && argc == 5) {
        const QImage expected = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
        if (expected.isNull()) return 1;
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, std::atoi(argv[3]), std::atoi(argv[4]), expected.width(), expected.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        int differ = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                differ += x >= shot.width() || y >= shot.height() || (shot.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF);
        std::printf("%d\n", differ);
        return 0;
    }
    if (std::strcmp(argv[1], "--column") == 0 && argc == 4) {
        // Straight from the server, one request per sample: a frame lasts a few milliseconds here.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const int x = std::atoi(argv[2]);
        const auto start = std::chrono::steady_clock::now();
        const auto elapsed = [&] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        };
        while (elapsed() < std::atoi(argv[3])) {
            xcb_get_image_reply_t* image = xcb_get_image_reply(
                c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(x), 0, 1, screen->height_in_pixels, ~0u),
                nullptr);
            if (!image) return 1;
            const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
            std::string line = std::to_string(elapsed());
            for (int y = 0, first = 0; y < screen->height_in_pixels; ++y) {
                if (y + 1 < screen->height_in_pixels && (pixels[y + 1] & 0xFFFFFF) == (pixels[y] & 0xFFFFFF)) continue;
                char run[40];
                std::snprintf(run, sizeof run, " #%06x:%d-%d", unsigned(pixels[y] & 0xFFFFFF), first, y);
                line += run;
                first = y + 1;
            }
            std::printf("%s\n", line.c_str());
            std::free(image);
        }
        return 0;
    }
    if ((std::strcmp(argv[1], "--delete") == 0 || std::strcmp(argv[1], "--close") == 0) && argc == 3) {
        const bool direct = std::strcmp(argv[1], "--delete") == 0;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        const auto atom = [c](const char* name) {
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
            const xcb_atom_t a = r ? r->atom : 0;
            std::free(r);
            return a;
        };
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xcb_window_t(std::strtoul(argv[2], nullptr, 0));
        if (direct) {
            event.type = atom("WM_PROTOCOLS");
            event.data.data32[0] = atom("WM_DELETE_WINDOW");
            event.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        } else {
            event.type = atom("_NET_CLOSE_WINDOW");
            event.data.data32[0] = XCB_CURRENT_TIME;
            event.data.data32[1] = 2;  // a pager's request
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&event));
        }
        xcb_flush(c);
        return 0;
    }
    if (std::strcmp(argv[1], "--pattern") == 0 && argc == 5) {
        QImage picture(std::atoi(argv[2]), std::atoi(argv[3]), QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 255 / picture.width(), y * 255 / picture.height(), (x ^ y) & 255));
        return picture.save(QString::fromLocal8Bit(argv[4])) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "--picture") == 0 && argc == 6) {
        QImage picture(std::atoi(argv[3]), std::atoi(argv[4]), QImage::Format_RGB32);
        picture.fill(QColor(QString::fromLatin1(argv[2])));
        return picture.save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
    }
    const bool bypass = std::strcmp(argv[1], "--bypass") == 0 && argc == 5;
    if (bypass) {
        --argc;
        ++argv;
    }
    QWidget window;
    if (bypass) window.setWindowFlags(Qt::Window | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint);
    window.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    window.resize(argc >= 4 ? std::atoi(argv[2]) : 200, argc >= 4 ? std::atoi(argv[3]) : 100);
    window.setStyleSheet(QStringLiteral("background: #336699;"));
    window.show();
    QTimer::singleShot(200, [&window] {
        std::printf("ready %llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    return app.exec();
}

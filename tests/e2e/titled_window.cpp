// Helpers for the tests on a real X server:
//   titled_window TITLE   a plain top-level window with that title; prints "ready" once it is
//                         mapped, then stays until it is killed
//   titled_window --shot [PNG]  prints the size of the screen, the share of its pixels that are
//                         black, the colour at its centre and how many light pixels its bottom-left
//                         corner holds (where a slide's comment shows)
//   titled_window --picture COLOUR WIDTH HEIGHT PATH  writes a picture of one colour
//   titled_window --at X Y  prints the colour of the screen at X, Y
//   titled_window --delete ID  sends the window manager's delete message to window ID
//   titled_window --close ID  asks the window manager to close window ID (_NET_CLOSE_WINDOW to the
//                         root window, as a pager or a taskbar does)
//   titled_window TITLE WIDTH HEIGHT  a window of that size; prints "ready" and its window id
//   titled_window --bypass TITLE WIDTH HEIGHT  the same past the window manager (override-redirect),
//                         mapped above every other window, as menus and notifications are
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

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

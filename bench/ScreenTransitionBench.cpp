// Transitions as far as the screen: on a private X server of 1920 × 1080 (scripts/with-xvfb), the
// show's transitions at DissolveDelay 0 into real windows, each step drawn, refreshed and followed
// by its pass of the event loop, until the X server has put every step on the screen. The floor is
// the same rectangles put on the same kind of window by the shortest path: xcb_shm_put_image of
// each one from one shared image, each step flushed to the server.
#include "Ratio.h"
#include "RunSteps.h"

#include "picture/Picture.h"
#include "show/Pacing.h"
#include "show/PictureBox.h"
#include "show/transitions/ImageSurface.h"
#include "show/transitions/Transitions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstring>
#include <random>

namespace {

const QSize Screen(1920, 1080);

xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Waits until the server has done everything asked of it so far.
void Sync(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

// The rectangles of a transition in pixels, in the order it draws them.
std::vector<QRect> Steps(const QString& name) {
    std::vector<QRect> steps;
    if (name == QLatin1String("Random Blocks")) {
        const int cw = Screen.width() / 50, ch = Screen.height() / 50;
        std::vector<int> order(2500);
        for (int i = 0; i < 2500; ++i) order[size_t(i)] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        for (const int i : order) steps.push_back(QRect((i % 50) * cw, (i / 50) * ch, cw + 1, ch + 1));
    } else if (name == QLatin1String("Top To Bottom")) {
        const int ch = Screen.height() / 50;
        for (int i = 0; i < 50; ++i) steps.push_back(QRect(0, i * ch, Screen.width(), ch + 1));
    } else {  // Slide Bottom To Center of a 1280 × 720 picture: bands 7 pixels more each step
        const int left = (Screen.width() - 1280) / 2;
        int h = 7, t = Screen.height() - 7;
        while (t >= (Screen.height() - 720) / 2) {
            steps.push_back(QRect(left, t, 1280, Screen.height() - t).intersected(QRect(QPoint(0, 0), Screen)));
            h = std::min(h + 7, 720);
            t -= 7;
        }
    }
    return steps;
}

// Ours: the transition into a Picture1 that fills a real full-screen window.
double Ours(const QString& name) {
    QImage photo(Screen, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) line[x] = qRgb((x / 8) % 256, (y / 4) % 256, ((x ^ y) & 63) + 96);
    }
    const bool slide = name.startsWith(QLatin1String("Slide"));
    const Picture picture = Picture::FromImage(slide ? photo.copy(0, 0, 1280, 720) : photo, 15, 15);
    QImage black(64, 64, QImage::Format_RGB32);
    black.fill(Qt::black);
    const Picture blank = Picture::FromImage(black, 15, 15);
    PictureBox form;
    PictureBox box;
    form.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    form.setGeometry(QRect(QPoint(0, 0), Screen));
    box.setParent(&form);
    box.setGeometry(slide ? QRect(0, 0, 1280, 720) : form.rect());
    form.show();
    if (slide) box.hide();
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    Sync(QtConnection());
    ImageSurface boxSurface(box, box.Surface(), 15, 15), formSurface(form, form.Surface(), 15, 15);
    QTimer timer1, timer2;
    qint16 delay = 0, exiting = 0;
    Pacing pace(timer1, timer2, delay, exiting);
    TransitionGeometry geometry;
    const qint16 blocks = 50;
    geometry.SetSource(picture.NaturalTwips(), blocks);
    geometry.SetTarget(box.size() * 15, blocks);
    std::mt19937_64 random(7);
    TransitionContext c{boxSurface, formSurface, picture, blank, geometry, blocks, exiting,
                        [&] { return double(random() >> 11) * 0x1.0p-53; },
                        [](const QString&) {}};
    // The stretched copy of the picture is made once per slide, before its first step.
    boxSurface.PaintPicture(picture, QRect(0, 0, 15, 15), QRect(0, 0, 15, 15));
    // The show keeps its two surfaces from slide to slide: their pictures have reached the form in
    // which steps go to the screen (on an X server, shared memory) with an earlier slide's steps.
    boxSurface.Refresh();
    formSurface.PaintPicture(blank, QRect(0, 0, 15, 15), QRect(0, 0, 15, 15));
    formSurface.Refresh();
    Sync(QtConnection());
    const auto start = std::chrono::steady_clock::now();
    RunSteps(pace, RunTransition(name, c));
    Sync(QtConnection());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor: each step's rectangle put from one shared image onto a window of the screen's size.
double Floor(const QString& name) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, uint16_t(Screen.width()),
                      uint16_t(Screen.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, window);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    const size_t bytes = size_t(Screen.width()) * size_t(Screen.height()) * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    auto* pixels = static_cast<uint8_t*>(shmat(id, nullptr, 0));
    std::memset(pixels, 0x5a, bytes);
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    xcb_shm_attach(c, segment, uint32_t(id), 0);
    Sync(c);
    shmctl(id, IPC_RMID, nullptr);
    const std::vector<QRect> steps = Steps(name);
    const auto start = std::chrono::steady_clock::now();
    for (const QRect& r : steps) {
        xcb_shm_put_image(c, window, gc, uint16_t(Screen.width()), uint16_t(Screen.height()), uint16_t(r.x()),
                          uint16_t(r.y()), uint16_t(r.width()), uint16_t(r.height()), int16_t(r.x()), int16_t(r.y()),
                          screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
        xcb_flush(c);
    }
    Sync(c);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    xcb_shm_detach(c, segment);
    shmdt(pixels);
    xcb_disconnect(c);
    return seconds;
}

const char* const Names[] = {"Random Blocks", "Top To Bottom", "Slide Bottom To Center"};

// On the private server: best of several rounds of each, as "name ours floor" lines.
const RegisterChildMode Child("screen-transitions", [](int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = std::getenv("GH_BENCH_ROUNDS") ? std::atoi(std::getenv("GH_BENCH_ROUNDS")) : 7;
    for (const char* name : Names) {
        double ours = 1e300, floor = 1e300;
        for (int i = 0; i < rounds; ++i) {
            ours = std::min(ours, Ours(QLatin1String(name)));
            floor = std::min(floor, Floor(QLatin1String(name)));
        }
        std::printf("%s|%.3f|%.3f\n", name, ours * 1e3, floor * 1e3);
    }
    return 0;
});

std::string Report() {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(GH_WITH_XVFB), {QStringLiteral("--size"), QStringLiteral("1920x1080"),
                                                QCoreApplication::applicationFilePath(), QStringLiteral("--child"),
                                                QStringLiteral("screen-transitions")});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return "could not run on a private X server: " + child.readAllStandardError().toStdString();
    std::string text;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('|');
        if (fields.size() != 3) continue;
        const double ours = fields[1].toDouble(), floor = fields[2].toDouble();
        char row[200];
        std::snprintf(row, sizeof row, "%s%-24s ours %8.2f ms, floor %8.2f ms, %5.2fx (goal 2.0x)%s", text.empty() ? "" : "\n    ",
                      fields[0].constData(), ours, floor, ours / floor, ours / floor > 2.0 ? "  over goal" : "");
        text += row;
    }
    return text;
}

const RegisterBenchmark Registered({"transitions on a 1920x1080 X server, steps to the screen", {}, {}, 2.0, Report, {}});

}  // namespace

// The frames a show of slides may put on the screen, worked out without a screen: the show's own
// layout and transitions draw each slide into a window-sized picture, as the show window does, and
// every step's picture is one frame. Prints, for every frame, column X of it as titled_window
// --column prints a sample (runs of colour from the top, "#rrggbb:FIRST-LAST"), without the time.
//   step_frames WIDTH HEIGHT X BLOCKS PICTURE TRANSITION [PICTURE TRANSITION ...]
// The show starts on a black screen; each slide comes over the one before, in the order given, with
// the settings the e2e tests give it (natural size, in the middle, no backdrop, twips per pixel 15).
// A slide that fits draws on the window's own picture; every other transition draws into Picture1
// at the slide's box, and the window around the box is black from its first step on.
#include "core/Brindlewick.h"
#include "picture/Picture.h"
#include "show/Preloader.h"
#include "show/SlideLayout.h"
#include "show/transitions/ImageSurface.h"
#include "show/transitions/Transitions.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

namespace {

std::string Column(const QImage& image, int x) {
    std::string line;
    for (int y = 0, first = 0; y < image.height(); ++y) {
        const unsigned pixel = image.pixel(x, y) & 0xFFFFFF;
        if (y + 1 < image.height() && (image.pixel(x, y + 1) & 0xFFFFFF) == pixel) continue;
        char run[40];
        std::snprintf(run, sizeof run, " #%06x:%d-%d", pixel, first, y);
        line += run;
        first = y + 1;
    }
    return line;
}

// Picture1 as the slides see it: hidden, its size the slide's box.
class HiddenBox : public DrawingSurface {
public:
    explicit HiddenBox(QSize twips) : Twips(twips) {}
    void PaintPicture(const Picture&, const QRect&, const QRect&) override { std::fprintf(stderr, "drew into Picture1\n"), std::exit(2); }
    void Refresh() override {}
    void SetVisible(bool) override {}
    int WidthTwips() const override { return Twips.width(); }
    int HeightTwips() const override { return Twips.height(); }

private:
    QSize Twips;
};

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 7 || (argc - 5) % 2 != 0) return 64;
    const QSize window(std::atoi(argv[1]), std::atoi(argv[2]));
    const int x = std::atoi(argv[3]);
    const TwipScale scale{15, 15};
    Brindlewick::SettingsState settings;
    settings.FullScreen = 0;
    settings.KeepProportions = 1;
    settings.ImagePositionRandom = 0;
    settings.Backdrop = 0;
    settings.Blocks = qint16(std::atoi(argv[4]));

    QWidget form;
    form.resize(window);
    QImage screen(window, QImage::Format_RGB32);
    screen.fill(Qt::black);
    ImageSurface surface(form, screen, scale.X, scale.Y);
    QImage blackPixels(64, 64, QImage::Format_RGB32);
    blackPixels.fill(Qt::black);
    const Picture blank = Picture::FromImage(blackPixels, scale.X, scale.Y);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> uniform(0, 1);
    const qint16 exiting = 0;

    std::set<std::string> printed;
    const auto frame = [&] {
        if (printed.insert(Column(screen, x)).second) std::printf("%s\n", Column(screen, x).c_str());
    };
    frame();  // the black screen the show starts on
    for (int i = 5; i + 1 < argc; i += 2) {
        const QString transition = QString::fromLocal8Bit(argv[i + 1]);
        // Read as the show reads it (a picture of one colour is drawn as a fill, for one).
        Picture image = Preloader::Read(QString::fromLocal8Bit(argv[i]), {window, scale.X, scale.Y, false, false});
        if (image.IsEmpty()) return 1;
        const SlideLayout layout =
            LayoutSlide(window, {image.NaturalTwips(), !image.IsMetafile() && !image.Pixels().hasAlphaChannel()}, settings,
                        transition, {}, scale);
        if (layout.SourceTwips != image.NaturalTwips()) image = image.ShownAt(layout.SourceTwips, layout.SourcePixels);
        TransitionGeometry geometry;
        geometry.SetSource(layout.SourceTwips, settings.Blocks);
        geometry.FudgeX = layout.FudgeX;
        geometry.FudgeY = layout.FudgeY;
        geometry.SetTarget(layout.TargetTwips, settings.Blocks);
        image.PrepareForSize(layout.DrawPixels);
        HiddenBox hidden(layout.TargetTwips);
        // Picture1 at the box, starting from what the screen shows there (unless its first step
        // covers it all); the window around it black.
        QWidget boxWidget;
        boxWidget.resize(layout.Box.size());
        QImage boxPixels = screen.copy(layout.Box);
        ImageSurface box(boxWidget, boxPixels, scale.X, scale.Y);
        const bool inBox = !layout.OnWindow;
        const auto composed = [&] {
            if (!inBox) return frame();
            screen.fill(Qt::black);
            QPainter(&screen).drawImage(layout.Box.topLeft(), boxPixels);
            frame();
        };
        TransitionContext context{inBox ? static_cast<DrawingSurface&>(box) : hidden,
                                  surface, image, blank, geometry, settings.Blocks, exiting,
                                  [&] { return uniform(random); }, [](const QString&) {}, nullptr};
        TransitionSteps steps = RunTransition(transition, context);
        // Each step ends with one refresh of what it drew: its picture is one frame on the screen.
        while (steps.Step()) composed();
        composed();
        surface.TransitionEnded();
    }
    return 0;
}

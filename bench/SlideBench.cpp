// Preparing a slide: from the tick to the transition, for a 24-megapixel JPEG shown full screen on
// 1920 × 1080 (LoadImage with the plain transition), stretched over the screen or in its own box,
// against the picture loader alone decoding the same file for the same screen. Cold: nothing
// prepared in advance. Warm: the picture was decoded in the background while the slide before it
// was on screen, as it is in a running show.
#include "Ratio.h"

#include "picture/Picture.h"
#include "show/MainForm.h"
#include "config/Settings.h"
#include "core/ProgramState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

const QSize Screen(1920, 1080);

struct Show {
    QTemporaryDir Temp;
    QString Photo;
    std::unique_ptr<MainForm> Form;
    Show() {
        QDir(Temp.path()).mkdir("pictures");
        Photo = Temp.path() + "/pictures/photo.jpg";
        QImage image(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) line[x] = qRgb((x / 24) % 256, (y / 16) % 256, ((x ^ y) & 63) + 96);
        }
        image.save(Photo, "jpg", 90);
        // A second slide, so that in random order the next picture is not known in advance.
        QFile::copy(Photo, Temp.path() + "/pictures/photo2.jpg");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Temp.path() + "/config"));
        // The benchmarks before this one ran shows of their own over the same program state: their
        // slide lists must not become this show's.
        Brindlewick::Slides = Brindlewick::SlideTable{};
        Brindlewick::Positions = Brindlewick::PositionTables{};
        FillDissolveNames(Brindlewick::Dissolve);
        Brindlewick::Settings.AllImages = 1;
        Brindlewick::Settings.ImagePath = Temp.path() + "/pictures";
        Brindlewick::Settings.FullScreen = 1;
        Brindlewick::Settings.DissolveType = QStringLiteral("Normal");
        Brindlewick::Settings.DissolveDelay = 0;
        MainForm::Services services = MainForm::DefaultServices();
        services.EndProgram = [] {};
        Form = std::make_unique<MainForm>(
                ShowContext{Brindlewick::Settings, Brindlewick::Dissolve, Brindlewick::Slides, Brindlewick::Positions,
                            Brindlewick::Startup, [] { return Brindlewick::Rnd(); }},
                std::move(services));
        Form->Form_Load();
        Form->Timer1.stop();
        // The folder is listed off the show's thread: the measures start once the list is whole.
        const QDeadlineTimer listed(60000);
        while (!Form->Pictures->TakeListed() && !listed.hasExpired()) QThread::msleep(1);
        Form->resize(Screen);
    }
    // The window outlives the application object at exit; the process ends without destroying it.
    ~Show() { (void)Form.release(); }
};

Show& Data() {
    static Show show;
    return show;
}

// A slide that showed no picture of this show's measures nothing: the run stops rather than print it.
void ExpectThisShow() {
    if (Brindlewick::Slides.ImageNames.size() == 2) return;
    std::fprintf(stderr, "slide preparation: the show's list holds %d slides instead of its 2 photos\n",
                 int(Brindlewick::Slides.ImageNames.size()));
    std::exit(1);
}

// The slide is drawn from the event loop: its picture handed back by the preloader, its steps on
// the step timer.
void WaitForTheSlide(MainForm& form) {
    while (form.Busy) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

long Cold() {
    Show& show = Data();
    ExpectThisShow();
    Brindlewick::Settings.ImageOrderRandom = 1;  // nothing can be prepared in advance
    show.Form->LoadImage();
    WaitForTheSlide(*show.Form);
    return show.Form->Image1.Pixels().width();
}

long Warm() {
    Show& show = Data();
    ExpectThisShow();
    Brindlewick::Settings.ImageOrderRandom = 0;
    show.Form->LoadImage();  // the slide before queues this one's picture, as a running show does
    WaitForTheSlide(*show.Form);
    return show.Form->Image1.Pixels().width();
}

// Shown in its box (not stretched): 1620 × 1080 of the 6000 × 4000 photo on the same screen.
long InItsBox(long (*slide)()) {
    Brindlewick::Settings.FullScreen = 0;
    const long width = slide();
    Brindlewick::Settings.FullScreen = 1;
    return width;
}

long LoaderAlone() { return LoadPicture(Data().Photo, Screen, 15, 15).Pixels().width(); }

const RegisterBenchmark ColdSlide({"slide preparation, 24 MP JPEG, cold", Cold, LoaderAlone, 1.2, {}, {}});
// Between two ticks a show waits its interval: the background decode has finished by then.
const RegisterBenchmark WarmSlide({"slide preparation, 24 MP JPEG, preloaded", Warm, LoaderAlone, 1.2, {},
                                   [] { Data().Form->Pictures->Wait(); }});

// The same photo shown in its own box rather than stretched: decoded at that size in the background,
// it is not scaled again when it is shown.
const RegisterBenchmark WarmBoxSlide({"slide preparation, 24 MP JPEG in its box, preloaded",
                                      [] { return InItsBox(Warm); }, LoaderAlone, 1.2, {},
                                      [] { Data().Form->Pictures->Wait(); }});

}  // namespace

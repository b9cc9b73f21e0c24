// Folder Mode at scale: 100 000 pictures (hard links of two small pictures, so they cost no disk),
// in one folder and in a tree of 100 folders. The listing against a bare walk of the same folders
// (readdir alone, no order, no names kept); and, in a show of its own, what the pictures add to a
// nine-picture show's peak memory and when the first slide comes at a one-second interval.
#include "Ratio.h"

#include "core/ProgramState.h"
#include "config/Settings.h"
#include "show/FolderListing.h"
#include "show/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Two alternating sources give each 50 000 links per set. With ext4's limit of 65 000, a count
// near 130 000 is the most this scheme can hold.
constexpr int Count = 100000;

// Sources and links all lie under Temp because a hard link cannot cross file systems. The three
// paths end in a slash, so that a file name can be appended directly.
struct Fixture {
    QTemporaryDir Temp;
    QString Flat, Tree, Nine;

    Fixture() {
        Flat = Temp.path() + "/flat/";
        Tree = Temp.path() + "/tree/";
        Nine = Temp.path() + "/nine/";
        for (const QString& folder : {Flat, Tree, Nine}) QDir().mkpath(folder);
        // A file takes at most 65 000 links on ext4: two sources for each set, each linked half the time.
        QByteArray sources[5];
        for (int i = 0; i < 5; ++i) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(i ? Qt::darkBlue : Qt::darkGreen);
            const QString path = Temp.path() + QStringLiteral("/source%1.jpg").arg(i);
            picture.save(path);
            sources[i] = QFile::encodeName(path);
        }
        for (int i = 0; i < Count; ++i) {
            const QByteArray name = "IMG_" + QByteArray::number(i) + ".jpg";
            // A thousand pictures to a folder, ten such folders under each of ten parents: picture
            // 34567 goes to 2003/4/, from 2000 + 3 and 34 % 10.
            const QString folder = Tree + QStringLiteral("%1/%2/").arg(2000 + i / 10000).arg(i / 1000 % 10);
            // The first picture of each thousand makes the folder, which has to exist before the
            // link below.
            if (i % 1000 == 0) QDir().mkpath(folder);
            // The first nine pictures are also linked into Nine, from a fifth source, so they take
            // nothing from the link allowance of the other four.
            if (::link(sources[i % 2].constData(), QFile::encodeName(Flat + name).constData()) != 0 ||
                ::link(sources[2 + i % 2].constData(), QFile::encodeName(folder + name).constData()) != 0 ||
                (i < 9 && ::link(sources[4].constData(), QFile::encodeName(Nine + name).constData()) != 0)) {
                std::perror("link");
                std::exit(1);
            }
        }
    }
};

// Made on the first call and kept until the program exits, when QTemporaryDir removes the whole
// set.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

long Listing(const QString& folder) {
    NameList names;
    ListFolderPictures(folder, true, names);
    // A short or overlong listing would make the timing meaningless, so it is reported on stderr;
    // the run still goes on.
    if (names.size() != Count) std::fprintf(stderr, "listed %lld pictures, not %d\n", static_cast<long long>(names.size()), Count);
    return long(names.size());
}

// The floor: every folder read once, entry by entry, nothing sorted or kept.
long BareWalk(const QByteArray& folder) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return 0;
    long entries = 0;
    while (const dirent* entry = ::readdir(dir)) {
        // Skips hidden entries, and with them "." and "..", which would otherwise send the
        // recursion round without end.
        if (entry->d_name[0] == '.') continue;
        if (entry->d_type == DT_DIR)
            entries += BareWalk(folder + '/' + entry->d_name);
        else
            ++entries;
    }
    ::closedir(dir);
    return entries;
}

// A show of the folder in a child process: prints when its first slide was shown, in seconds
// from the start of the window's loading; its peak memory is the child's.
struct ShowRun {
    // Stays at -1 when the child ends without printing a time.
    double FirstSlide = -1;
    long PeakKB = 0;
};

// Runs this same program again with --child, which leads to the folder-show mode below. The
// child's stdout is the pipe, and wait4 collects its memory use along with its exit status.
ShowRun RunShow(const QString& folder) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        const QByteArray path = QFile::encodeName(folder);
        execl(self.constData(), self.constData(), "--child", "folder-show", path.constData(), static_cast<char*>(nullptr));
        // Reached only if execl fails. A plain exit would run the static destructors copied by the
        // fork, and the fixture's would delete the folders the parent is still using.
        _exit(127);
    }
    ::close(out[1]);
    char text[64] = {};
    // Waits until the child prints or closes its end. One byte of the zeroed buffer is held back
    // so that the text stays terminated for atof, which stops at the first line break.
    const ssize_t got = ::read(out[0], text, sizeof text - 1);
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ShowRun run;
    if (got > 0) run.FirstSlide = std::atof(text);
    // Linux gives ru_maxrss in kilobytes.
    run.PeakKB = usage.ru_maxrss;
    return run;
}

// Lets the show run without any media: it remembers the file name it is given, and playing and
// stopping do nothing.
struct SilentPlayer : MediaPlayerControl {
    void SetFileName(const QString& path) override { Name = path; }
    QString FileName() const override { return Name; }
    void Play() override {}
    void Stop() override {}
    int PlayState() const override { return 0; }
    QString Name;
};

// Here argv[0] is the folder to show, not the program. The environment is set before QApplication
// is constructed, since that is when Qt picks its platform plugin.
const RegisterChildMode Child("folder-show", [](int argc, char** argv) {
    if (argc < 1) return 64;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application and the form, so it is destroyed after them and the state
    // folder lasts as long as they do.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    QApplication app(argc, argv);
    Brindlewick::Seed(1);
    FillDissolveNames(Brindlewick::Dissolve);
    Brindlewick::Settings.AllImages = 1;
    Brindlewick::Settings.IncludeSubfolders = 1;
    Brindlewick::Settings.ImagePath = QString::fromLocal8Bit(argv[0]);
    // ShowFigures prints the first slide's seconds directly as multiples of the interval, which is
    // right only while this is 1.
    Brindlewick::Settings.ImageInterval = 1;
    Brindlewick::Settings.DissolveType = QStringLiteral("Normal");
    MainForm::Services services;
    services.Player = std::make_unique<SilentPlayer>();
    services.Wave = std::make_unique<WaveSound>();
    // The services answer at once with fixed values, so no dialog can hold up the run, and
    // EndProgram leaves the event loop going.
    services.VerifyPassword = [](QWidget*) { return true; };
    services.SecondsSinceMidnight = [] { return 0.0; };
    services.EndProgram = [] {};
    MainForm form(ShowContext{Brindlewick::Settings, Brindlewick::Dissolve, Brindlewick::Slides, Brindlewick::Positions,
                              Brindlewick::Startup, [] { return Brindlewick::Rnd(); }},
                  std::move(services));
    form.resize(640, 480);
    QElapsedTimer clock;
    clock.start();
    form.Form_Load();
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // CurrentImage is negative until a slide is up. After 30 seconds the time is printed
        // anyway, so a show that never gets there reports a little over 30 instead of hanging.
        if (Brindlewick::Slides.CurrentImage < 0 && clock.elapsed() < 30000) return;
        std::printf("%.4f\n", clock.nsecsElapsed() / 1e9);
        std::fflush(stdout);
        // The listing's end too, so that the peak holds the whole table.
        if (form.Pictures->TakeListed() || clock.elapsed() > 30000) app.quit();
    });
    poll.start();
    app.exec();
    return 0;
});

// The nine-picture show is the baseline: its peak is subtracted from the other two, leaving what
// the extra pictures cost.
std::string ShowFigures() {
    const ShowRun nine = RunShow(Data().Nine);
    const ShowRun flat = RunShow(Data().Flat);
    const ShowRun tree = RunShow(Data().Tree);
    NameList names;
    ListFolderPictures(Data().Flat, true, names);
    qsizetype nameBytes = 0;
    // Adds up the bytes of the names alone, to be taken off the table's size: IMG_42.jpg counts 8
    // + 2. Over all the pictures this comes to 1 288 890 bytes, about 12.9 each.
    for (int i = 0; i < Count; ++i) nameBytes += qsizetype(std::strlen("IMG_.jpg")) + QByteArray::number(i).size();
    // Timed last, after the same folders have already been gone through, so that the figures show
    // the listing's own work more than the disk's.
    QElapsedTimer clock;
    clock.start();
    Listing(Data().Tree);
    const double treeSeconds = clock.nsecsElapsed() / 1e9;
    clock.restart();
    Listing(Data().Flat);
    const double flatSeconds = clock.nsecsElapsed() / 1e9;
    char text[900];
    // Peaks are in kilobytes: 10 240 KB over the baseline prints as +10.0 MB and, times 1024 over
    // Count, as 105 bytes a picture.
    std::snprintf(text, sizeof text,
                  "listed warm: one folder %.3f s, the tree %.3f s (goal under 0.3 s); the table %.1f bytes a picture with "
                  "its names, %.1f without\n"
                  "    show peak over a nine-picture show: one folder +%.1f MB (%.0f bytes a picture), the tree +%.1f MB "
                  "(%.0f bytes a picture) (goal +20 MB, 200 bytes)\n"
                  "    first slide at a 1 s interval: nine %.3f s, one folder %.3f s, the tree %.3f s: %.2fx, %.2fx, %.2fx "
                  "the interval (goal at most 1.15x)",
                  flatSeconds, treeSeconds, double(names.Bytes()) / Count,
                  double(names.Bytes() - nameBytes) / Count,
                  (flat.PeakKB - nine.PeakKB) / 1024.0, (flat.PeakKB - nine.PeakKB) * 1024.0 / Count,
                  (tree.PeakKB - nine.PeakKB) / 1024.0, (tree.PeakKB - nine.PeakKB) * 1024.0 / Count, nine.FirstSlide,
                  flat.FirstSlide, tree.FirstSlide, nine.FirstSlide, flat.FirstSlide, tree.FirstSlide);
    return text;
}

// The lambdas put off Data() until the benchmark runs. Registration happens at every program
// start, the child processes included, and must not build 100 000 links there.
const RegisterBenchmark FlatFolder({"Folder Mode, 100 000 pictures in one folder, against a bare walk",
                                    [] { return Listing(Data().Flat); },
                                    [] { return BareWalk(QFile::encodeName(Data().Flat)); }, 3.0, {}, {}});
// ShowFigures hangs on this case alone, as its text covers both the single folder and the tree.
const RegisterBenchmark TreeFolder({"Folder Mode, 100 000 pictures in a tree, against a bare walk",
                                    [] { return Listing(Data().Tree); },
                                    [] { return BareWalk(QFile::encodeName(Data().Tree)); }, 3.0, ShowFigures, {}});

}  // namespace

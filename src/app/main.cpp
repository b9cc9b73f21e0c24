#include "platform/Process.h"
#include "app/Main.h"
#include "platform/EarlyCover.h"
#include "core/Brindlewick.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Qt ends the process with abort() and a long text about reinstalling when no display can be
// opened; the program instead says so in one line and ends with status 1, in every mode. What Qt
// says while it opens the display is held back until it has, and then said as usual.
struct HeldMessage {
    QtMsgType Type;
    QByteArray Category, Text;
};
QList<HeldMessage>* Held = nullptr;

QByteArray DisplayDescription() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY"), x11 = qgetenv("DISPLAY");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return "of the platform " + platform;
    if (platform.startsWith("wayland") || (platform.isEmpty() && !wayland.isEmpty() && x11.isEmpty()))
        return wayland.isEmpty() ? "(WAYLAND_DISPLAY is not set)" : wayland;
    if (!x11.isEmpty()) return x11;
    return "(neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

void WhileOpeningTheDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "glimmerhaven: cannot open the display %s\n", DisplayDescription().constData());
        std::fflush(stderr);
        _exit(1);
    }
    Held->append({type, context.category ? QByteArray(context.category) : QByteArray(), text.toLocal8Bit()});
}

// A show that locks covers the screens before anything else runs: before the libraries'
// initialisers (Qt's and the picture decoders' take a few milliseconds) and long before the
// application starts. Only the loading of the libraries comes before it.
// The C library sets its environment only in its own initialiser, which comes later; it is handed
// to this one, and the display's name and its key (XAUTHORITY) are read from there.
void CoverAtOnce(int argc, char** argv, char** environment) {
    if (!environ) environ = environment;
    if (CoversBeforeTheApplication(argc, argv, std::getenv("XSCREENSAVER_WINDOW"))) CoverScreensEarly();
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const CoverFirst)(int, char**, char**) = CoverAtOnce;

}  // namespace

int main(int argc, char* argv[]) {
    // The switch is taken from the command line as given, before Qt consumes any of its own options.
    QStringList words;
    for (int i = 1; i < argc; ++i) words.append(QString::fromLocal8Bit(argv[i]));
    const QString commandLine = words.join(QLatin1Char(' '));

    PrepareForLongRun();
    QList<HeldMessage> held;
    Held = &held;
    const QtMessageHandler usual = qInstallMessageHandler(WhileOpeningTheDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(usual);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.isEmpty() ? "default" : message.Category.constData());
        qt_message_output(message.Type, context, QString::fromLocal8Bit(message.Text));
    }
    Held = nullptr;
    QApplication::setApplicationName(QLatin1String(Brindlewick::AppTitle));
    QApplication::setOrganizationName(QLatin1String(Brindlewick::AppTitle));

    const RunOutcome outcome = Main(commandLine, DefaultRunModeHandlers());
    DropUnclaimedEarlyCover();
    if (!outcome.RunEventLoop) return outcome.ExitCode;
    return QApplication::exec();
}

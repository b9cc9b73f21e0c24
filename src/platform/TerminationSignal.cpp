#include "platform/TerminationSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace TerminationSignal {

namespace {

int Pipe[2] = {-1, -1};

void Handler(int) {
    const char byte = 1;
    // Only an async-signal-safe call here; a full pipe means the message is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(Pipe[0], &byte, 1);
}

}  // namespace

void OnTerminate(std::function<void()> action) {
    if (Pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pipe) != 0) return;
    auto* notifier = new QSocketNotifier(Pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, action] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(Pipe[1], &byte, 1);
        notifier->setEnabled(false);
        action();
    });
    struct sigaction request {};
    request.sa_handler = Handler;
    sigemptyset(&request.sa_mask);
    request.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &request, nullptr);
}

namespace {

std::function<void()>& LostDisplayAction() {
    static std::function<void()> action;
    return action;
}

}  // namespace

void OnDisplayLost(std::function<void()> action) {
    // The display platform ends the process with exit() when the server goes away; an ordinary
    // end of the show leaves with _exit, which runs no such handler.
    const bool first = !LostDisplayAction();
    LostDisplayAction() = std::move(action);
    if (first) std::atexit([] {
        if (LostDisplayAction()) LostDisplayAction()();
    });
}

}  // namespace TerminationSignal

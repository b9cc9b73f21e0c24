// The time from a program's exec until its first code runs, for a program whose first act is to
// connect to the X server (the show's early cover, in its .preinit_array): this tool listens on the
// abstract socket of a display nobody else uses, where libxcb tries first, starts the program with
// that display, and takes the moment its connection arrives. Everything before it is the dynamic
// loader's (the libraries mapped, their symbols bound); nothing stops the program on its way, as a
// tracer would. The program is ended once it has connected.
//   first_code RUNS PROGRAM [ARGS...]   prints one time in milliseconds a line
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_code RUNS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int display = 4700 + int(getpid() % 200);
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, path.data(), path.size());  // abstract: a leading NUL
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 4) != 0) {
        std::perror("first_code: listen");
        return 1;
    }
    const std::string name = ":" + std::to_string(display);
    setenv("DISPLAY", name.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_SESSION_TYPE", "x11", 1);
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execv(argv[2], argv + 2);
            _exit(127);
        }
        pollfd ready{listener, POLLIN, 0};
        if (poll(&ready, 1, 10000) != 1) {
            std::fprintf(stderr, "first_code: %s never connected\n", argv[2]);
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return 1;
        }
        const auto connected = std::chrono::steady_clock::now();
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (connection >= 0) close(connection);
        std::printf("%.2f\n", std::chrono::duration<double, std::milli>(connected - start).count());
        std::fflush(stdout);
    }
    return 0;
}

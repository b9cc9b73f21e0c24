// Runs the unit and widget tests inside one QApplication on the offscreen platform,
// so windows and screens exist without a display.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    if (qEnvironmentVariableIsSet("GH_REAL_SOUND")) {
        // With a real sound server, Qt Multimedia's PulseAudio engine lives until the process's
        // static objects are torn down, after the application, and that teardown now and then trips
        // an assertion in libpulse's main loop. The program itself never gets there (it ends with
        // _exit); the tests of real sound end the same way, after the leak check the sanitizer
        // build would have made at exit.
#if defined(__SANITIZE_ADDRESS__)
        __lsan_do_leak_check();
#endif
        std::fflush(nullptr);
        _exit(result);
    }
    return result;
}

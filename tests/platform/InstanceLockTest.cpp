// One show per user and display, decided by a lock the process holds for its whole life.
#include "platform/InstanceLock.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class InstanceLockTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        UsePrivateRuntimeFolder();
    }
};

// Whether a fresh process gets the lock for key now.
bool AnotherProcessGets(const QString& key) {
    const pid_t child = fork();
    if (child == 0) _exit(InstanceLock::TryAcquire(key) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(InstanceLockTest, OneProcessPerDisplayHoldsIt) {
    // A holder of its own, so this process can try afterwards; it lets go when it ends.
    int ready[2], finish[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(finish), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const char got = InstanceLock::TryAcquire(QStringLiteral("x11:7")) ? 'y' : 'n';
        [[maybe_unused]] const ssize_t said = write(ready[1], &got, 1);
        char byte;
        [[maybe_unused]] const ssize_t heard = read(finish[0], &byte, 1);
        _exit(0);
    }
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    EXPECT_EQ(got, 'y');
    EXPECT_FALSE(AnotherProcessGets(QStringLiteral("x11:7")));
    EXPECT_FALSE(AnotherProcessGets(QStringLiteral("x11:7.1"))) << "another screen of the same display";
    EXPECT_TRUE(AnotherProcessGets(QStringLiteral("x11:8"))) << "another display";
    EXPECT_TRUE(AnotherProcessGets(QStringLiteral("wayland-1")));
    [[maybe_unused]] const ssize_t told = write(finish[1], "x", 1);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(AnotherProcessGets(QStringLiteral("x11:7"))) << "the lock goes with the process";
    // This process holds what it took, however often it asks.
    EXPECT_TRUE(InstanceLock::TryAcquire(QStringLiteral("x11:7")));
    EXPECT_TRUE(InstanceLock::TryAcquire(QStringLiteral("x11:7")));
    for (int fd : {ready[0], ready[1], finish[0], finish[1]}) close(fd);
}

TEST_F(InstanceLockTest, NoPrivateFolderHoldsNobodyBack) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(TempPath("runtime")));
    QFile::setPermissions(TempPath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The private folder is a file: no lock file can be made, and the show still runs.
    WriteFile(TempPath("runtime/glimmerhaven"), "in the way");
    EXPECT_TRUE(InstanceLock::TryAcquire(QStringLiteral("x11:9")));
}

}  // namespace

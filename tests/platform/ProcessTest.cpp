// Runs the built screen saver as a process, as the desktop would, with a private configuration
// folder, and checks what each switch does.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

struct ProcessRun {
    int ExitCode = -1;
    QByteArray Out, Err;
};

class ProcessTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        // A copy in a folder of its own, so the program's folder can hold a stale log.
        Program = TempPath(QStringLiteral("bin/glimmerhaven"));
        WriteFile(Program, ReadFile(QStringLiteral(GH_EXECUTABLE)));
        QFile::setPermissions(Program, QFile::permissions(QStringLiteral(GH_EXECUTABLE)));
        QDir().mkpath(RuntimeFolder());
        QFile::setPermissions(RuntimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
        return env;
    }

    ProcessRun Start(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(Program, arguments);
        ProcessRun run;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "timed out: " << arguments.join(' ').toStdString();
            return run;
        }
        run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.Out = process.readAllStandardOutput();
        run.Err = process.readAllStandardError();
        return run;
    }

    QString RuntimeFolder() const { return TempPath(QStringLiteral("runtime")); }
    QString Program;
};

TEST_F(ProcessTest, SwitchesReachTheirRunModes) {
    struct Case {
        QStringList Arguments;
        int ExitCode;
        const char* Stderr;  // nullptr: nothing at all
    };
    const Case cases[] = {
        // No host window can exist here: the preview ends at its first tick.
        {{"/p", "1234"}, 0, nullptr},
        {{"/P"}, 0, nullptr},
        {{"/a", "1234"}, 0, nullptr},
        {{"/A"}, 0, nullptr},
        {{"-s"}, 0, nullptr},
        {{"/X"}, 0, nullptr},
        {{"S"}, 0, nullptr},
        // A daemon's window that is not there (no X server here at all): said, and status 1.
        {{"-window-id", "0x2a"}, 1, "glimmerhaven: there is no window 0x2a to show in\n"},
        {{"-root"}, 1, "glimmerhaven: there is no window 0x0 to show in\n"},
    };
    for (const Case& c : cases) {
        const ProcessRun run = Start(c.Arguments);
        const std::string line = c.Arguments.join(' ').toStdString();
        EXPECT_EQ(run.ExitCode, c.ExitCode) << line << "\n" << run.Err.toStdString();
        EXPECT_EQ(run.Out, "") << line;
        EXPECT_EQ(run.Err, c.Stderr ? QByteArray(c.Stderr) : QByteArray()) << line;
    }
    // No run mode writes the settings.
    EXPECT_FALSE(QFile::exists(ConfigFolder() + "/Glimmerhaven/Glimmerhaven.conf"));
}

TEST_F(ProcessTest, ShowAndSettingsRunUntilTheyAreEnded) {
    // On the offscreen platform no input can reach them: each is still running a second later.
    // An empty command line and any "/C" open the settings dialog.
    for (const QStringList& arguments : {QStringList{"/s"}, QStringList{}, QStringList{"/c:1234"}, QStringList{"/C"}}) {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(Program, arguments);
        ASSERT_TRUE(process.waitForStarted());
        EXPECT_FALSE(process.waitForFinished(1000)) << arguments.join(' ').toStdString();
        process.kill();
        process.waitForFinished();
    }
    EXPECT_FALSE(QFile::exists(ConfigFolder() + "/Glimmerhaven/Glimmerhaven.conf"));
}

TEST_F(ProcessTest, OldLogInTheProgramFolderIsRemovedAtEveryStart) {
    const QString log = TempPath(QStringLiteral("bin/Glimmerhaven.log"));
    for (const char* selector : {"/X", "/A", "/P"}) {
        WriteFile(log, "old trace\r\n");
        Start({QString::fromLatin1(selector)});
        EXPECT_FALSE(QFile::exists(log)) << selector;
    }
    // A missing log is no error.
    EXPECT_EQ(Start({QStringLiteral("/X")}).ExitCode, 0);
    // Only the log goes: other files in the program's folder stay.
    WriteFile(TempPath(QStringLiteral("bin/Glimmerhaven.log.keep")), "x");
    Start({QStringLiteral("/X")});
    EXPECT_TRUE(QFile::exists(TempPath(QStringLiteral("bin/Glimmerhaven.log.keep"))));
}

TEST_F(ProcessTest, ShowFileCopyStillStarts) {
    // A copy of the program with the stand-alone marker appended is a show file; it starts as usual.
    QFile file(Program);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("00000000\r\n00000000\r\nGlimmerhaven\r\n");
    file.close();
    EXPECT_EQ(Start({QStringLiteral("/X")}).ExitCode, 0);
}

}  // namespace

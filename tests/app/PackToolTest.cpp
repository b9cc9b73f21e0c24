// glimmerhaven-pack over the same core as the designer and the show.
#include "app/PackTool.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the tool inside the test process with its output and its errors caught in two strings, so a
// test can check the exit status, the print and the complaints apart from each other.
class PackToolTest : public IsolatedTest {
protected:
    // Both strings are emptied first, so they hold the words of the latest call alone. The program
    // to copy in front of the show is the file "program" of the test's own folder, unless the
    // arguments carry --program.
    int Run(const QStringList& arguments) {
        Out.clear();
        Err.clear();
        QTextStream out(&Out), err(&Err);
        const int status = PackToolMain(arguments, TempPath("program"), out, err);
        out.flush();
        err.flush();
        return status;
    }
    QString Out, Err;
};

TEST_F(PackToolTest, PacksListsAndShowsThePlaylist) {
    WriteFile(TempPath("program"), QByteArray(4000, 'X'));
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(TempPath("a.png")));
    WriteFile(TempPath("s.wav"), QByteArray(300, 's'));
    WriteFile(TempPath("t.txt"), "SOUNDSYNC=2\r\nIMAGE=a.png\r\nSOUND=s.wav\r\nDISSOLVE=Left To Right\r\nHello, world\r\n"
                                 "Second line\r\nIMAGE=a.png\r\n");
    ASSERT_EQ(Run({"pack", TempPath("t.txt"), TempPath("out.scr")}), 0) << Err.toStdString();
    EXPECT_TRUE(Out.contains("2 items"));
    ASSERT_EQ(Run({"list", TempPath("out.scr")}), 0);
    EXPECT_TRUE(Out.startsWith("sound mode 2, 2 items\n")) << Out.toStdString();
    // The list shows the comment as stored, its lines joined by ^ and the comma left alone. The
    // playlist further down splits at the comma as well, so the same two lines become three
    // comments: Hello, world and Second line.
    EXPECT_TRUE(Out.contains("[wav], transition \"Left To Right\", comment \"Hello, world^Second line\"")) << Out.toStdString();
    ASSERT_EQ(Run({"playlist", TempPath("t.txt")}), 0);
    EXPECT_EQ(Out, "sound mode 2\n0: " + TempPath("a.png") + "\n   sound " + TempPath("s.wav") +
                       "\n   transition Left To Right\n   comment Hello\n   comment world\n   comment Second line\n1: " +
                       TempPath("a.png") + "\n");
    // Another program to copy, named by the option.
    WriteFile(TempPath("other"), QByteArray(10, 'Y'));
    ASSERT_EQ(Run({"pack", TempPath("t.txt"), TempPath("o.scr"), "--program", TempPath("other")}), 0);
    // The ten bytes of the named program come first and the PNG signature follows at once: the
    // picture is stored straight after the program. Y instead of X proves that the option wins
    // over the default.
    EXPECT_TRUE(ReadFile(TempPath("o.scr")).startsWith("YYYYYYYYYY\x89PNG"));
}

TEST_F(PackToolTest, BadInputSaysWhatIsWrong) {
    // Status 64 goes with the usage text and means a command line of the wrong form; status 1
    // means a well-formed command whose work failed.
    EXPECT_EQ(Run({}), 64);
    EXPECT_TRUE(Err.startsWith("usage: glimmerhaven-pack"));
    EXPECT_EQ(Run({"pack", "only-one"}), 64);
    EXPECT_EQ(Run({"pack", TempPath("missing.txt"), TempPath("x.scr")}), 1);
    EXPECT_TRUE(Err.contains("File not found")) << Err.toStdString();
    WriteFile(TempPath("plain"), "no show here");
    EXPECT_EQ(Run({"list", TempPath("plain")}), 1);
    EXPECT_TRUE(Err.contains("carries no show"));
    EXPECT_EQ(Run({"playlist", TempPath("missing.txt")}), 1);
    EXPECT_TRUE(Err.contains("missing.txt")) << Err.toStdString();
    WriteFile(TempPath("t.txt"), "IMAGE=gone.jpg\r\n");
    WriteFile(TempPath("program"), "X");
    EXPECT_EQ(Run({"pack", TempPath("t.txt"), TempPath("x.scr")}), 1);
    EXPECT_TRUE(Err.contains("Unable to locate image: ")) << Err.toStdString();
}

// pack once hung on a FIFO named as a sound, and copied /dev/zero or a file of /proc (which says it
// is empty) until the disk was full, naming the output. It reads only ordinary files, counts what
// it copies against the show's limit, and names the input.
TEST_F(PackToolTest, InputsThatAreNoOrdinaryFilesOrGiveEndlesslyAreRefusedByName) {
    WriteFile(TempPath("program"), QByteArray(4000, 'X'));
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(TempPath("a.png")));
    // Opening a FIFO for reading waits until somebody opens it for writing, and nobody does here:
    // a pack that opened it plainly would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(TempPath("fifo.wav")).constData(), 0600), 0);
    // Error is the beginning of the expected message. For pagemap it stops after the colon,
    // because the reason may be the limit or an uneven piece.
    const struct {
        QString Line;
        QString Error;
    } cases[] = {
        {"IMAGE=a.png\r\nSOUND=" + TempPath("fifo.wav"), "Not an ordinary file: " + TempPath("fifo.wav")},
        {"IMAGE=a.png\r\nSOUND=/dev/zero", "Not an ordinary file: /dev/zero"},
        // Gigabytes that read in pieces of eight bytes: refused at the limit or at an uneven piece.
        {"IMAGE=/proc/self/pagemap", "Cannot read /proc/self/pagemap: "},
        {"IMAGE=a.png\r\nSOUND=/proc/self/pagemap", "Cannot read /proc/self/pagemap: "},
        {"IMAGE=a.png\r\nSOUND=/proc/self/status", "Cannot read /proc/self/status: it changed while it was copied"},
    };
    for (const auto& c : cases) {
        WriteFile(TempPath("t.txt"), "SOUNDSYNC=1\r\n" + c.Line.toUtf8() + "\r\n");
        EXPECT_EQ(Run({"pack", TempPath("t.txt"), TempPath("out.scr")}), 1) << c.Line.toStdString();
        EXPECT_TRUE(Err.startsWith("glimmerhaven-pack: " + c.Error)) << Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(TempPath("out.scr")));
    }
    // The template itself is read the same way.
    ASSERT_EQ(::mkfifo(QFile::encodeName(TempPath("fifo.txt")).constData(), 0600), 0);
    EXPECT_EQ(Run({"pack", TempPath("fifo.txt"), TempPath("out.scr")}), 1);
    EXPECT_TRUE(Err.contains("Not an ordinary file: " + TempPath("fifo.txt"))) << Err.toStdString();
    // The patterns cover the output with any suffix and hidden files ending in .tmp; without
    // QDir::Hidden names that begin with a dot would not be listed.
    EXPECT_EQ(QDir(Temp.path()).entryList({"*.scr*", ".*.tmp"}, QDir::Files | QDir::Hidden), QStringList{});
}

// A show and what it is made of, each with its bytes and mode kept to compare afterwards.
struct Inputs {
    QString Template, Picture, Sound, Program;
};

Inputs MakeInputs(const std::function<QString(const QString&)>& path) {
    // The values follow the order in which the members are declared. All four are strings, so a
    // swapped pair would still compile and mix up the files.
    Inputs in{path("t.txt"), path("a.bmp"), path("s.wav"), path("program")};
    WriteFile(in.Program, QByteArray(4000, 'X'));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(in.Picture);
    WriteFile(in.Sound, QByteArray(300, 's'));
    WriteFile(in.Template, "SOUNDSYNC=1\r\nIMAGE=a.bmp\r\nSOUND=s.wav\r\n");
    QFile::setPermissions(in.Picture, QFile::ReadOwner | QFile::WriteOwner);
    return in;
}

TEST_F(PackToolTest, NeverWritesOverWhatTheShowIsMadeOf) {
    const Inputs in = MakeInputs([this](const QString& name) { return TempPath(name); });
    ASSERT_TRUE(QFile::link(in.Picture, TempPath("link-to-picture.scr")));
    // A hard link is a second name for the same file and resolves to no other path, so comparing
    // paths cannot find it; the files themselves have to be compared.
    ASSERT_EQ(::link(QFile::encodeName(in.Picture).constData(), QFile::encodeName(TempPath("hard.scr")).constData()), 0);
    struct Case {
        const char* Name;
        QString Out;
        QString Program;
    };
    // Every row asks for an output that is one of the show's own files under some name. The
    // --program row alone names a different program, to show that whatever file is to be copied is
    // guarded. The row with the extra dot differs from the picture's path as text only.
    const Case cases[] = {
        {"the picture", in.Picture, in.Program},
        {"the template", in.Template, in.Program},
        {"the sound", in.Sound, in.Program},
        {"the program", in.Program, in.Program},
        {"--program", TempPath("other-program"), TempPath("other-program")},
        {"the picture by another path", TempPath(".") + "/a.bmp", in.Program},
        {"the picture through a hard link", TempPath("hard.scr"), in.Program},
        {"the picture through a symbolic link", TempPath("link-to-picture.scr"), in.Program},
    };
    WriteFile(TempPath("other-program"), QByteArray(100, 'Y'));
    for (const Case& c : cases) {
        QStringList files{in.Template, in.Picture, in.Sound, in.Program, TempPath("other-program")};
        QList<QByteArray> bytes;
        QList<QFile::Permissions> modes;
        // One snapshot per case, taken just before the run. The comma keeps both appends inside
        // the loop, so files, bytes and modes share the same index below.
        for (const QString& file : files) bytes << ReadFile(file), modes << QFile::permissions(file);
        EXPECT_EQ(Run({"pack", in.Template, c.Out, "--program", c.Program}), 1) << c.Name;
        EXPECT_TRUE(Err.startsWith("glimmerhaven-pack: Cannot write " + c.Out)) << c.Name << ": " << Err.toStdString();
        for (int i = 0; i < files.size(); ++i) {
            EXPECT_EQ(ReadFile(files[i]), bytes[i]) << c.Name << ": " << files[i].toStdString() << " changed";
            EXPECT_EQ(QFile::permissions(files[i]), modes[i]) << c.Name << ": " << files[i].toStdString();
        }
        EXPECT_TRUE(Out.isEmpty()) << c.Name;
    }
    // A link to a file that has nothing to do with the show is not followed either: the file it
    // leads to keeps its bytes and its mode.
    WriteFile(TempPath("diary.txt"), "private");
    QFile::setPermissions(TempPath("diary.txt"), QFile::ReadOwner | QFile::WriteOwner);
    const QFile::Permissions diaryMode = QFile::permissions(TempPath("diary.txt"));
    ASSERT_TRUE(QFile::link(TempPath("diary.txt"), TempPath("show.scr")));
    EXPECT_EQ(Run({"pack", in.Template, TempPath("show.scr"), "--program", in.Program}), 1);
    EXPECT_TRUE(Err.contains("symbolic link")) << Err.toStdString();
    EXPECT_EQ(ReadFile(TempPath("diary.txt")), "private");
    EXPECT_EQ(QFile::permissions(TempPath("diary.txt")), diaryMode);
    // The link is still a link to the same file: it was not replaced by a show either.
    EXPECT_EQ(QFileInfo(TempPath("show.scr")).symLinkTarget(), TempPath("diary.txt"));
    // An ordinary new file is written as before.
    EXPECT_EQ(Run({"pack", in.Template, TempPath("new.scr"), "--program", in.Program}), 0) << Err.toStdString();
}

// Runs pack in a child process that may write no more than limit bytes into any file: the write
// that crosses the limit is cut short, the next fails, as on a full disk.
QString PackWithFileSizeLimit(const QStringList& arguments, const QString& program, rlim_t limit, int* status) {
    // The child's strings live in its own copy of memory, so its message comes back to the parent
    // through a file in this folder.
    QTemporaryDir folder;
    const QByteArray errFile = QFile::encodeName(folder.path() + "/err");
    // A lowered hard limit cannot be raised again without privilege and would bind the tests that
    // follow, so it is set in a child that ends soon after.
    const pid_t child = fork();
    if (child == 0) {
        // By default SIGXFSZ kills the process that crosses the limit. Ignored, it lets the write
        // fail with EFBIG, which is the "File too large" the tool has to report.
        std::signal(SIGXFSZ, SIG_IGN);
        QFile err(QFile::decodeName(errFile));
        err.open(QIODevice::WriteOnly);
        const rlimit bound{limit, limit};
        setrlimit(RLIMIT_FSIZE, &bound);
        QString out, message;
        QTextStream outStream(&out), errStream(&message);
        const int code = PackToolMain(arguments, program, outStream, errStream);
        errStream.flush();
        err.write(message.toUtf8());
        err.close();
        // _exit runs no destructors. A plain return would go on with the tests in the child and
        // delete the folder that holds the message.
        _exit(code);
    }
    int raw = 0;
    // The child must have ended before its message is read, or the file might be incomplete. A
    // child killed by a signal gives -1, which is no exit status.
    waitpid(child, &raw, 0);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    QFile err(QFile::decodeName(errFile));
    err.open(QIODevice::ReadOnly);
    return QString::fromUtf8(err.readAll());
}

TEST_F(PackToolTest, AFullDiskIsReportedWithTheSystemsReason) {
    const Inputs in = MakeInputs([this](const QString& name) { return TempPath(name); });
    WriteFile(in.Program, QByteArray(3 << 20, 'X'));  // larger than the room left
    int status = 0;
    // The limit is 1048576 + 12345 = 1060921 bytes, about a third of the program's 3145728. It
    // lies on no round block size, so a write is cut short in the middle before the next one
    // fails.
    const QString err =
        PackWithFileSizeLimit({"pack", in.Template, TempPath("out.scr")}, in.Program, (1 << 20) + 12345, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "glimmerhaven-pack: Cannot write " + TempPath("out.scr") + ": File too large\n");
    EXPECT_FALSE(QFileInfo::exists(TempPath("out.scr")));
    QDir folder(Temp.path());
    EXPECT_EQ(folder.entryList({"out.scr*"}, QDir::Files | QDir::Hidden), QStringList{}) << "a partial file was left";

    // A real full file system, where this machine lets a small one be mounted.
    const QString small = TempPath("small");
    QDir().mkpath(small);
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here; the file-size limit above stood in for a full disk";
    WriteFile(small + "/filler", QByteArray(100001, 'f'));  // the next write is cut short, not refused whole
    EXPECT_EQ(Run({"pack", in.Template, small + "/out.scr", "--program", in.Program}), 1);
    EXPECT_EQ(Err, "glimmerhaven-pack: Cannot write " + small + "/out.scr: No space left on device\n");
    EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
    ::umount(QFile::encodeName(small).constData());
}

TEST_F(PackToolTest, ACommentLongerThanACommentMayBeIsCutWithANote) {
    const Inputs in = MakeInputs([this](const QString& name) { return TempPath(name); });
    WriteFile(in.Template, "SOUNDSYNC=1\r\nIMAGE=a.bmp\r\nshort\r\nIMAGE=a.bmp\r\n" + QByteArray(5 << 20, 'c') +
                               "\r\nlost too\r\n");
    ASSERT_EQ(Run({"pack", in.Template, TempPath("out.scr"), "--program", in.Program}), 0) << Err.toStdString();
    // This is a note, not a failure: the status is 0. The message counts items from 1, while the
    // playlist numbers them from 0.
    EXPECT_EQ(Err, "glimmerhaven-pack: The comment of item 2 is longer than 65536 characters; the rest of it is left out.\n");
    ASSERT_EQ(Run({"list", TempPath("out.scr")}), 0);
    EXPECT_TRUE(Out.contains("comment \"short\"\n"));
    // The closing quote right after the 65536th character shows where the cut is, and that "lost
    // too" was not joined on.
    EXPECT_TRUE(Out.contains("comment \"" + QString(65536, 'c') + "\"\n")) << Out.size();
}

}  // namespace

// glimmerhaven-pack over the same core as the designer and the show.
#include "showfile/PackTool.h"

#include "TestSupport.h"

#include <QImage>

namespace {

// Run calls the tool's main function in this process and catches both of its streams in strings,
// so the tests can check exit status and wording without starting a program.
class PackToolTest : public IsolatedTest {
protected:
    int Run(const QStringList& arguments) {
        // Emptied before each call, so an expectation sees only the output of the latest Run.
        Out.clear();
        Err.clear();
        QTextStream out(&Out), err(&Err);
        // TempPath("program") is the program that pack copies when no --program option is given,
        // so a test that packs has to create it first.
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
    // Lines without a keyword are the item's comment, and the second IMAGE line begins a new item.
    // The names have no folder, yet come out as full paths in the folder where t.txt lies.
    WriteFile(TempPath("t.txt"), "SOUNDSYNC=2\r\nIMAGE=a.png\r\nSOUND=s.wav\r\nDISSOLVE=Left To Right\r\nHello, world\r\n"
                                 "Second line\r\nIMAGE=a.png\r\n");
    ASSERT_EQ(Run({"pack", TempPath("t.txt"), TempPath("out.scr")}), 0) << Err.toStdString();
    EXPECT_TRUE(Out.contains("2 items"));
    ASSERT_EQ(Run({"list", TempPath("out.scr")}), 0);
    EXPECT_TRUE(Out.startsWith("sound mode 2, 2 items\n")) << Out.toStdString();
    // In the packed show the two comment lines are joined by ^ and the comma stays as text.
    EXPECT_TRUE(Out.contains("[wav], transition \"Left To Right\", comment \"Hello, world^Second line\"")) << Out.toStdString();
    ASSERT_EQ(Run({"playlist", TempPath("t.txt")}), 0);
    // The playlist splits the same comment at the comma as well, which gives three comment lines.
    // The second item has neither sound, transition nor comment, so only its picture is printed.
    EXPECT_EQ(Out, "sound mode 2\n0: " + TempPath("a.png") + "\n   sound " + TempPath("s.wav") +
                       "\n   transition Left To Right\n   comment Hello\n   comment world\n   comment Second line\n1: " +
                       TempPath("a.png") + "\n");
    // Another program to copy, named by the option.
    WriteFile(TempPath("other"), QByteArray(10, 'Y'));
    ASSERT_EQ(Run({"pack", TempPath("t.txt"), TempPath("o.scr"), "--program", TempPath("other")}), 0);
    // The ten bytes of the other program are followed at once by the PNG signature, so the picture
    // starts right behind the copied program.
    EXPECT_TRUE(ReadFile(TempPath("o.scr")).startsWith("YYYYYYYYYY\x89PNG"));
}

TEST_F(PackToolTest, BadInputSaysWhatIsWrong) {
    // Status 64 answers a wrong command line, 1 a command that was understood but failed.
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
    // The program to copy exists, so the missing picture is what makes packing fail.
    WriteFile(TempPath("program"), "X");
    EXPECT_EQ(Run({"pack", TempPath("t.txt"), TempPath("x.scr")}), 1);
    EXPECT_TRUE(Err.contains("Unable to locate image: ")) << Err.toStdString();
}

}  // namespace

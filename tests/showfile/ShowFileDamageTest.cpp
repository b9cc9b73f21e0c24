// A show file cut short once ran as the settings of whoever started it, saying nothing: the bytes
// after the program tell a damaged show file from the plain program.
#include "showfile/ShowReader.h"

#include "TestSupport.h"
#include "platform/ExecutableExtent.h"
#include "showfile/ShowWriter.h"

#include <QFile>
#include <QFileInfo>

namespace {

class ShowFileDamageTest : public IsolatedTest {};

TEST_F(ShowFileDamageTest, AShowFileCutShortIsToldFromAWholeOneAndFromTheProgram) {
    const QString program = QStringLiteral(GH_EXECUTABLE);
    const qint64 length = ExecutableExtent::ProgramLength(program);
    EXPECT_EQ(length, QFileInfo(program).size()) << "the program is not measured whole";
    EXPECT_EQ(ShowFileDamage(program), "");

    WriteFile(TempPath("a.bmp"), "BM" + QByteArray(5000, 'p'));
    TemplateItem item;
    item.ImagePath = TempPath("a.bmp");
    item.ImageName = QStringLiteral("a.bmp");
    Brindlewick::PositionTables positions;
    WriteSCR(program, {item}, 1, TempPath("show.scr"), positions);
    EXPECT_EQ(ShowFileDamage(TempPath("show.scr")), "");
    const QByteArray whole = ReadFile(TempPath("show.scr"));
    for (const qint64 cut : {qint64(1), qint64(20), qint64(2000), whole.size() - length - 4}) {
        WriteFile(TempPath("cut.scr"), whole.left(whole.size() - cut));
        const QString damage = ShowFileDamage(TempPath("cut.scr"));
        EXPECT_TRUE(damage.startsWith(QStringLiteral("its end is missing: %1 bytes follow the program").arg(whole.size() - cut - length)))
            << cut << ": " << damage.toStdString();
    }
    // Cut back to the program alone, it is the program again; a file that is no program is no show file.
    WriteFile(TempPath("cut.scr"), whole.left(length));
    EXPECT_EQ(ShowFileDamage(TempPath("cut.scr")), "");
    // Bytes after the program that are no show's (a packager's signature) are no damaged show.
    WriteFile(TempPath("signed"), whole.left(length) + "-----BEGIN SIGNATURE-----");
    EXPECT_EQ(ShowFileDamage(TempPath("signed")), "");
    EXPECT_EQ(ExecutableExtent::ProgramLength(TempPath("a.bmp")), -1);
    EXPECT_EQ(ShowFileDamage(TempPath("a.bmp")), "");
}

}  // namespace

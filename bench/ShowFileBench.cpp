// Writing a show of 90 MB (a program of 10 MB and four 20 MB pictures: the trailer's eight digits
// hold positions below 100 MB) against cp of the same bytes into the same folder, and
// extracting a 20 MB picture against dd of the same range.
#include "Ratio.h"

#include "showfile/ShowReader.h"
#include "showfile/ShowWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Files {
    QTemporaryDir Temp;
    QString Program;
    TemplateItems Items;
    Brindlewick::PositionTables Positions;
    Files() {
        Program = Temp.path() + "/program";
        QFile program(Program);
        program.open(QIODevice::WriteOnly);
        program.write(QByteArray(10 << 20, 'X'));
        program.close();
        // Four pictures of 20 MB each (not multiples of the block size).
        for (int i = 0; i < 4; ++i) {
            TemplateItem item;
            item.ImagePath = Temp.path() + QStringLiteral("/picture%1.jpg").arg(i);
            item.ImageName = QStringLiteral("picture%1.jpg").arg(i);
            QFile picture(item.ImagePath);
            picture.open(QIODevice::WriteOnly);
            picture.write(QByteArray((20 << 20) + 333, char('a' + i)));
            Items << item;
        }
        WriteSCR(Program, Items, 1, Temp.path() + "/read.scr", Positions);
    }
};

Files& Data() {
    static Files files;
    return files;
}

long Write() {
    Brindlewick::PositionTables positions;
    WriteSCR(Data().Program, Data().Items, 1, Data().Temp.path() + "/out.scr", positions);
    return positions.ImageEnds[4];
}

long Copy() {
    QStringList arguments{Data().Program};
    for (const TemplateItem& item : Data().Items) arguments << item.ImagePath;
    // cp of every source file into the same folder: the same bytes read and written.
    QDir().mkpath(Data().Temp.path() + "/copies");
    arguments << Data().Temp.path() + "/copies/";
    return QProcess::execute(QStringLiteral("cp"), arguments) == 0 ? 1 : 0;
}

// cp, then the copies made durable with sync: what the writer does, which flushes the finished file
// to the disk before it puts it in place.
long CopyAndSync() {
    if (Copy() != 1) return 0;
    QStringList copies;
    for (const QString& name : QDir(Data().Temp.path() + "/copies").entryList(QDir::Files))
        copies << Data().Temp.path() + "/copies/" + name;
    return QProcess::execute(QStringLiteral("sync"), copies) == 0 ? 1 : 0;
}

long Extract() {
    Brindlewick::SlideTable slides;
    Brindlewick::PositionTables positions;
    ReadSCR(Data().Temp.path() + "/read.scr", slides, positions);
    const qint16 exiting = 0;
    return LoadImbeddedImage(Data().Temp.path() + "/read.scr", positions, 2, Data().Temp.path() + "/x.pic", exiting);
}

long Dd() {
    const qint64 start = Data().Positions.ImageStarts[3] - 1;  // item 3 of the file is slide 2
    const qint64 length = Data().Positions.ImageEnds[3] - Data().Positions.ImageStarts[3];
    return QProcess::execute(QStringLiteral("dd"),
                             {"if=" + Data().Temp.path() + "/read.scr", "of=" + Data().Temp.path() + "/dd.pic",
                              "iflag=skip_bytes,count_bytes", "bs=1M", QStringLiteral("skip=%1").arg(start),
                              QStringLiteral("count=%1").arg(length), "status=none"}) == 0;
}

// These report time against the floor; at least half the floor's speed means a ratio of at most 2.
const RegisterBenchmark Writing({"write a show of 90 MB, against cp", Write, Copy, 2.0, {}, {}});
const RegisterBenchmark WritingDurably({"write a show of 90 MB, against cp and sync", Write, CopyAndSync, 2.0, {}, {}});
const RegisterBenchmark Extracting({"extract a 20 MB picture, against dd", Extract, Dd, 2.0, {}, {}});

}  // namespace

// Building the playlist: the show's reading of a 100 000-line template against reading the same
// file line by line into strings, and Folder Mode over 20 000 files against listing the same folder with QDir.
#include "Ratio.h"

#include "show/Playlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

struct Fixture {
    QTemporaryDir Temp;
    QString TemplateFolder, PictureFolder;

    Fixture() {
        TemplateFolder = Temp.path() + "/template/";
        PictureFolder = Temp.path() + "/pictures/";
        QDir().mkpath(TemplateFolder);
        QDir().mkpath(PictureFolder);
        // 400 slides of 250 lines each: every line is read, none is cut off by the slide limit.
        QByteArray text = "SOUNDSYNC=1\r\n";
        for (int i = 0; i < 400; ++i) {
            text += "\r\nIMAGE=/home/ann/Pictures/holiday/picture" + QByteArray::number(i) + ".jpg\r\n";
            text += "SOUND=gulls.wav\r\nDISSOLVE=Top To Bottom\r\n";
            for (int k = 0; k < 247; ++k) text += "Evening at the harbour, the boats come in\r\n";
        }
        QFile file(TemplateFolder + "show.txt");
        file.open(QIODevice::WriteOnly);
        file.write(text);
        const char* extensions[] = {"jpg", "gif", "bmp", "JPEG", "png", "txt"};
        for (int i = 0; i < 20000; ++i) {
            QFile picture(PictureFolder + QStringLiteral("picture%1.%2").arg(i).arg(QLatin1String(extensions[i % 6])));
            picture.open(QIODevice::WriteOnly);
        }
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

long ShowTemplate() {
    Brindlewick::SettingsState settings;
    settings.AllImages = 0;
    settings.ImagePath = Data().TemplateFolder;
    settings.ImageListFile = QStringLiteral("show.txt");
    Brindlewick::SlideTable slides;
    LoadFiles(settings, slides, QString());
    return slides.ImageNames.size() + slides.Comments[0].size();
}

long TemplateLines() {
    QFile file(Data().TemplateFolder + "show.txt");
    file.open(QIODevice::ReadOnly);
    const QByteArray text = file.readAll();
    const char* p = text.constData();
    const char* end = p + text.size();
    // The lines are kept, as the show keeps its comments: holding the text is part of the work.
    QStringList lines;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = nl ? nl : end;
        lines.append(QString::fromLatin1(p, lineEnd - p));
        p = lineEnd + 1;
    }
    return lines.size();
}

long FolderMode() {
    Brindlewick::SettingsState settings;
    settings.AllImages = 1;
    settings.ImagePath = Data().PictureFolder;
    Brindlewick::SlideTable slides;
    LoadFiles(settings, slides, QString());
    return slides.ImageNames.size();
}

long FolderListing() { return QDir(Data().PictureFolder).entryList(QDir::Files).size(); }

const RegisterBenchmark ReadTemplate({"show reading of a 100 000-line template", ShowTemplate, TemplateLines, 1.5, {}, {}});
const RegisterBenchmark ListFolder({"Folder Mode over 20 000 files", FolderMode, FolderListing, 1.5, {}, {}});

}  // namespace

#include "show/PictureSource.h"

#include "platform/Files.h"
#include "platform/RunningProgram.h"
#include "platform/TempFolder.h"
#include "show/FilePictures.h"
#include "show/Playlist.h"
#include "core/SharedRoutines.h"
#include "showfile/ShowReader.h"
#include "show/ShowContext.h"
#include "show/ShowFilePictures.h"

#include <QFileInfo>

SlideDecodeTarget SlideTarget(const ShowContext& show, QSize window) {
    return {window, double(show.Startup.TwipsPerPixelX), double(show.Startup.TwipsPerPixelY),
            show.Settings.FullScreen == 1 && show.Settings.KeepProportions == 0, show.Settings.FullScreen == 1};
}

SlideDecodeTarget PictureSource::Target(QSize window) const { return SlideTarget(Context, window); }

QString TempPictureFile() { return TempFolder::PrivateFolder() + QLatin1Char('/') + QLatin1String(Brindlewick::TempPictureName); }

std::unique_ptr<PictureSource> PictureSource::For(ShowContext& show, const qint16& exiting) {
    // A show file whose end is damaged is still a show file: its show says what is wrong, instead of
    // running as the settings of whoever starts it.
    const QString running = RunningProgram::RunningFile();
    if (show.Startup.StandAloneMode || !ShowFileDamage(running).isEmpty())
        return std::make_unique<ShowFilePictures>(show, running, exiting);
    return std::make_unique<FilePictures>(show, exiting);
}

namespace {

// Where the show looked for its pictures, and whether that is a folder.
struct Source {
    QString Name;
    bool Folder = false;
};

Source SourceOf(const ShowContext& show) {
    const Brindlewick::SettingsState& settings = show.Settings;
    const QString folder = settings.ImagePath.isEmpty() ? QString() : AddBackslash(settings.ImagePath);
    if (show.Startup.StandAloneMode) return {QStringLiteral("the show file ") + RunningProgram::RunningFile()};
    if (settings.AllImages != 0) return {folder, true};
    // A template that is not there, or a folder in its place, shows a folder's pictures instead.
    const QString file = folder + settings.ImageListFile;
    const QFileInfo info(file);
    if (info.isDir()) return {AddBackslash(file), true};
    if (settings.ImageListFile.isEmpty() || !info.exists()) return {folder, true};
    return {QStringLiteral("the template ") + file};
}

}  // namespace

QString ShowSourceName(const ShowContext& show) { return SourceOf(show).Name; }

void ExplainAnEmptyShow(ShowContext& show) {
    Brindlewick::SlideTable& slides = show.Slides;
    if (!slides.ImageNames.isEmpty() || !slides.Comments[0].isEmpty()) return;
    const Source source = SourceOf(show);
    QString text = QStringLiteral("No pictures in ") + source.Name;
    if (source.Folder) text += QStringLiteral(" (the show looks for %1)").arg(FolderPatterns().join(QLatin1Char(' ')));
    slides.Comments[0] = LoadFailureText(text, show.Startup.HelpFile);
}

void RemoveCopiedSounds() {
    const QString folder = TempFolder::PrivateFolder();
    for (const QString& name : Files::ListFiles(folder, QLatin1String(Brindlewick::TempFilePrefix) + QLatin1Char('*')))
        if (name != QLatin1String(Brindlewick::TempPictureName)) Files::DeleteFile(folder + QLatin1Char('/') + name);
}

void RemoveTempPicture() {
    const QString picture = TempPictureFile();
    if (Files::FileExists(picture)) Files::DeleteFile(picture);
}

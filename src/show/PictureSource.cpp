#include "show/PictureSource.h"

#include "platform/Files.h"
#include "platform/RunningProgram.h"
#include "platform/TempFolder.h"
#include "show/FilePictures.h"
#include "show/ShowContext.h"
#include "show/ShowFilePictures.h"

SlideDecodeTarget SlideTarget(const ShowContext& show, QSize window) {
    return {window, double(show.Startup.TwipsPerPixelX), double(show.Startup.TwipsPerPixelY),
            show.Settings.FullScreen == 1 && show.Settings.KeepProportions == 0};
}

QString TempPictureFile() { return TempFolder::PrivateFolder() + QLatin1Char('/') + QLatin1String(Brindlewick::TempPictureName); }

std::unique_ptr<PictureSource> PictureSource::For(ShowContext& show, const qint16& exiting) {
    if (show.Startup.StandAloneMode) return std::make_unique<ShowFilePictures>(show, RunningProgram::RunningFile(), exiting);
    return std::make_unique<FilePictures>(show, exiting);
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

#include "show/ShowFilePictures.h"

#include "platform/TempFolder.h"
#include "show/ShowContext.h"
#include "showfile/ShowReader.h"

ShowFilePictures::ShowFilePictures(ShowContext& show, QString showFile, const qint16& exiting)
    : Show(show), ShowFile(std::move(showFile)), Exiting(exiting) {}

void ShowFilePictures::Load() { ReadSCR(ShowFile, Show.Slides, Show.Positions); }

std::optional<Picture> ShowFilePictures::Take(int index, QSize drawSize) {
    const QString picture = TempPictureFile();
    if (!LoadImbeddedImage(ShowFile, Show.Positions, index, picture, Exiting)) return std::nullopt;
    return LoadPictureFitted(picture, SlideTarget(Show, drawSize), Show.Startup.TwipsPerPixelX,
                             Show.Startup.TwipsPerPixelY);
}

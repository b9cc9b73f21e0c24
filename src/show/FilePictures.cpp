#include "show/FilePictures.h"

#include "show/Playlist.h"
#include "show/ShowContext.h"

FilePictures::FilePictures(ShowContext& show) : Show(show) {}

void FilePictures::Load() { Folder = LoadFiles(Show.Settings, Show.Slides, Show.Startup.HelpFile, MissingTemplate::ShowsFolder); }

std::optional<Picture> FilePictures::Take(int index, QSize drawSize) {
    const QString& entry = Show.Slides.ImageNames[index];
    const SlideDecodeTarget target = SlideTarget(Show, drawSize);
    if (std::optional<Picture> ready = NextPicture.Take(entry, target)) return ready;
    return LoadPictureFitted(entry, target, Show.Startup.TwipsPerPixelX, Show.Startup.TwipsPerPixelY);
}

void FilePictures::Prepare(int index, QSize drawSize) {
    NextPicture.Request(Show.Slides.ImageNames[index], SlideTarget(Show, drawSize));
}

#include "show/FilePictures.h"

#include "show/Playlist.h"
#include "show/ShowContext.h"

FilePictures::FilePictures(ShowContext& show) : Show(show) {}

void FilePictures::Load() { Folder = LoadFiles(Show.Settings, Show.Slides, Show.Startup.HelpFile, MissingTemplate::ShowsFolder); }

std::optional<Picture> FilePictures::Take(int index, QSize drawSize) {
    // Read on the preloader's thread, prepared ahead or now: the show never opens a file itself.
    return NextPicture.Load(Show.Slides.ImageNames[index], SlideTarget(Show, drawSize));
}

void FilePictures::Prepare(int index, QSize drawSize) {
    NextPicture.Request(Show.Slides.ImageNames[index], SlideTarget(Show, drawSize));
}

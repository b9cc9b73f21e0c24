#include "show/ShowFilePictures.h"

#include "core/PlatformError.h"
#include "platform/TempFolder.h"
#include "show/Playlist.h"
#include "show/ShowContext.h"
#include "showfile/ShowReader.h"

#include <cstdio>

ShowFilePictures::ShowFilePictures(ShowContext& show, QString showFile, const qint16& exiting)
    : PictureSource(show), Show(show), ShowFile(std::move(showFile)), Exiting(exiting) {}

void ShowFilePictures::Load() {
    QString damage;
    try {
        if (!ReadSCR(ShowFile, Show.Slides, Show.Positions)) damage = ShowFileDamage(ShowFile);
    } catch (const PlatformError& error) {
        damage = error.Description;
        damage.remove(QStringLiteral("The show data is damaged: "));
    }
    if (damage.isEmpty()) return;
    // Said on the screen and on stderr: the show of a damaged file is not the user's own settings.
    Show.Slides.ImageNames.clear();
    const QString text = QStringLiteral("This show file is damaged: %1 (%2)").arg(ShowFile, damage);
    std::fprintf(stderr, "glimmerhaven: %s\n", text.toLocal8Bit().constData());
    Show.Slides.Comments[0] = LoadFailureText(text, Show.Startup.HelpFile);
}

std::optional<QString> ShowFilePictures::PictureFile(int index) {
    // The copy out of the show file (the running program itself) is made here in one go; it is
    // decoded on the reading thread, and handed back from there.
    const QString picture = TempPictureFile();
    if (!LoadImbeddedImage(ShowFile, Show.Positions, index, picture, Exiting)) return std::nullopt;
    return picture;
}

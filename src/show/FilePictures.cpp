#include "show/FilePictures.h"

#include "core/PlatformError.h"
#include "core/SharedRoutines.h"
#include "show/Playlist.h"
#include "show/ShowContext.h"

#include <QCoreApplication>
#include <QEventLoop>

FilePictures::FilePictures(ShowContext& show, const qint16& exiting) : Show(show), Exiting(exiting) {}

void FilePictures::Load() {
    const Brindlewick::SettingsState& settings = Show.Settings;
    Folder = PlaylistFolder(settings);
    if (settings.AllImages == 0) {
        // A template that is not there, or a folder chosen as the template, still shows pictures:
        // those of that folder, with a note on the first slide saying why.
        Note = TemplateFallback(settings, Folder);
        if (Note.isEmpty()) {
            Folder = LoadFiles(settings, Show.Slides, Show.Startup.HelpFile);
            return;
        }
        ShowsFolder = true;
    }
    Trace(QStringLiteral("S: MainForm LoadFiles"));
    Show.Slides.LastSoundIndex = -1;
    try {
        // A folder that cannot be read says so at once, as it always has; the reading goes on
        // on a thread of its own.
        PictureTree::CheckListable(Folder);
        Listing = std::make_unique<FolderListing>(ListerFor(Folder, !ShowsFolder && settings.IncludeSubfolders != 0), [] {
            // Wakes the show where it waits for the first picture (TakeListed).
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(application, [] {}, Qt::QueuedConnection);
        });
    } catch (const PlatformError& error) {
        ShowLoadFailure(Show.Slides, error.Description, Show.Startup.HelpFile);
    }
    Trace(QStringLiteral("E: MainForm LoadFiles"));
}

FolderListing::Lister FilePictures::DefaultLister(const QString& folder, bool subfolders) {
    return [folder, subfolders](const FolderListing::Sink& found, const std::atomic<bool>& stop) {
        ListFolderPictures(folder, subfolders, found, &stop);
    };
}

bool FilePictures::TakeListed() {
    if (!Listing) return true;
    bool complete = Listing->TakeInto(Show.Slides.ImageNames);
    while (!complete && Show.Slides.ImageNames.isEmpty() && !Exiting) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        complete = Listing->TakeInto(Show.Slides.ImageNames);
    }
    if (!Note.isEmpty() && !Show.Slides.ImageNames.isEmpty()) {
        Show.Slides.Comments[0] = Note;
        Note.clear();
    }
    if (complete) Listing.reset();
    return complete;
}

QString FilePictures::ListKey() const {
    const Brindlewick::SettingsState& settings = Show.Settings;
    if (settings.AllImages == 0 && !ShowsFolder) return QStringLiteral("template\n") + Folder + settings.ImageListFile;
    return QStringLiteral("folder\n") + Folder + (!ShowsFolder && settings.IncludeSubfolders != 0 ? QStringLiteral("\nsubfolders") : QString());
}

std::optional<Picture> FilePictures::Take(int index, QSize drawSize) {
    // Read on the preloader's thread, prepared ahead or now: the show never opens a file itself.
    return NextPicture.Load(Show.Slides.ImageNames[index], SlideTarget(Show, drawSize), &Exiting);
}

void FilePictures::Prepare(int index, QSize drawSize) {
    NextPicture.Request(Show.Slides.ImageNames[index], SlideTarget(Show, drawSize));
}

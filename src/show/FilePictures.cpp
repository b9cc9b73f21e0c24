#include "show/FilePictures.h"

#include "core/PlatformError.h"
#include "core/SharedRoutines.h"
#include "show/Playlist.h"
#include "show/ShowContext.h"

#include <QMetaObject>

#include <utility>

FilePictures::FilePictures(ShowContext& show, const qint16&) : PictureSource(show), Show(show) {}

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
        Listing = std::make_unique<FolderListing>(ListerFor(Folder, !ShowsFolder && settings.IncludeSubfolders != 0), [this] {
            // From the listing's thread to the show's: the first slide may be waiting for it.
            QMetaObject::invokeMethod(&Arrivals, [this] {
                if (std::function<void()> listed = std::exchange(Listened, {})) listed();
            }, Qt::QueuedConnection);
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
    const bool complete = Listing->TakeInto(Show.Slides.ImageNames);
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

void FilePictures::WhenListed(std::function<void()> listed) {
    if (!Listing) return listed();
    // The listing tells whenever it has found pictures where none waited, and when it ends: news
    // that came before this call was taken with it (TakeListed), so the next news is what counts.
    Listened = std::move(listed);
}

void FilePictures::Prepare(int index, QSize drawSize) {
    Reading.Request(Show.Slides.ImageNames[index], Target(drawSize));
}

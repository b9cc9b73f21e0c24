#pragma once

#include "show/FolderListing.h"
#include "show/ShowContext.h"
#include "show/PictureSource.h"
#include "show/Preloader.h"

#include <QObject>
#include <QString>

#include <memory>

// The pictures of a folder or a template, read from their files; the next slide's picture is
// decoded in the background while the current one is on screen. A folder is listed off the
// user-interface thread: the first slide comes at the end of its interval with the pictures found
// by then, however large the folder or its tree.
class FilePictures : public PictureSource {
public:
    // exiting: as every source is given it; the files are read on the preloader's thread, whose
    // answer the show simply stops awaiting as it ends.
    FilePictures(ShowContext& show, const qint16& exiting);

    void Load() override;
    // The slide's own file; the next slide's is decoded ahead while this one is on screen.
    std::optional<QString> PictureFile(int index) override { return Show.Slides.ImageNames[index]; }
    void Prepare(int index, QSize drawSize) override;
    bool TakeListed() override;
    void WhenListed(std::function<void()> listed) override;
    bool ListComplete() const override { return !Listing; }
    QString ListKey() const override;

    // The folder the playlist was read from, with its trailing separator.
    QString Folder;
    // How Load lists a folder (its pictures, with or without its subfolders): set before Load, a
    // test's own listing in its place.
    std::function<FolderListing::Lister(const QString& folder, bool subfolders)> ListerFor = DefaultLister;
    static FolderListing::Lister DefaultLister(const QString& folder, bool subfolders);

private:
    ShowContext& Show;
    // What the listing's news is delivered to on the show's thread, and who waits for it.
    QObject Arrivals;
    std::function<void()> Listened;
    std::unique_ptr<FolderListing> Listing;  // while a folder is being listed
    bool ShowsFolder = false;  // Template Mode without its template: the folder's pictures instead
    QString Note;              // why, on the first slide, once it has a picture
};

#pragma once

#include "picture/Picture.h"
#include "show/Preloader.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct ShowContext;

// Where the show's pictures come from, chosen once as the show loads: the picture files of a
// folder or template, or the running self-contained show file. The source says which file holds a
// slide's picture; its reading thread (Reader) decodes it, and the show takes it from there.
class PictureSource {
public:
    explicit PictureSource(const ShowContext& show) : Context(show) {}
    virtual ~PictureSource() = default;

    // The source a show has: the running file where it is a self-contained show, else the files.
    static std::unique_ptr<PictureSource> For(ShowContext& show, const qint16& exiting);

    // Fills the show's slide table.
    virtual void Load() = 0;
    // The file that holds slide index's picture: the slide's own, or its copy out of the show file
    // (made here, in one go); none when the slide carries no picture (the previous picture stays on
    // the screen). A copy that fails throws its PlatformError.
    virtual std::optional<QString> PictureFile(int index) = 0;
    // The reading thread: the show hands it PictureFile's file with Target, and is handed the
    // picture (prepared ahead where Prepare could, else read then) or its error. The show never
    // waits for it.
    Preloader& Reader() { return Reading; }
    // How a slide's picture is decoded for drawing on a show window of that size.
    SlideDecodeTarget Target(QSize window) const;
    // The picture awaited is no longer wanted: its answer is not given.
    void Cancel() { Reading.Cancel(); }
    // Begins preparing slide index's picture while the current slide is on screen, where the
    // source can.
    virtual void Prepare(int index, QSize drawSize) = 0;
    // Blocks until a picture being prepared is ready: for tests and benchmarks, never the show.
    void Wait() { Reading.Wait(); }
    // Brings into the slide table the pictures listed since the last call, where the source lists
    // them off the user-interface thread. True once the table is complete.
    virtual bool TakeListed() { return true; }
    // Calls listed once, from the event loop, when more pictures wait to be taken or the listing has
    // ended (at once where nothing is being listed): the first slide of a folder still being listed
    // waits for it that way.
    virtual void WhenListed(std::function<void()> listed) { listed(); }
    // True when the slide table holds every slide there will be (the listing has ended).
    virtual bool ListComplete() const { return true; }
    // What the slide list is read from, by which the place in its shuffle is kept ("" keeps none).
    virtual QString ListKey() const { return {}; }

protected:
    const ShowContext& Context;
    Preloader Reading;
};

// Where the show draws a slide's picture on a window of that size, so that it is decoded at that
// size and scaled once: over the whole window when stretched without keeping proportions, else in
// its own box.
SlideDecodeTarget SlideTarget(const ShowContext& show, QSize window);

// A show with no slides and no word of why (an empty folder, a template naming no pictures) says
// so: "No pictures in …" in Comments(0), where the show shows it with the built-in picture.
void ExplainAnEmptyShow(ShowContext& show);
// Where the show's pictures come from, as a user knows it: the folder, "the template …" or "the
// show file …".
QString ShowSourceName(const ShowContext& show);

// The temporary picture file of a self-contained show, in the user's private folder.
QString TempPictureFile();
// The temporary files go with the show: the sounds copied out of a show file, and the picture.
void RemoveCopiedSounds();
void RemoveTempPicture();

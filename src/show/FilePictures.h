#pragma once

#include "show/PictureSource.h"
#include "show/Preloader.h"

#include <QString>

struct ShowContext;

// The pictures of a folder or a template, read from their files; the next slide's picture is
// decoded in the background while the current one is on screen.
class FilePictures : public PictureSource {
public:
    explicit FilePictures(ShowContext& show);

    void Load() override;
    std::optional<Picture> Take(int index, QSize drawSize) override;
    void Prepare(int index, QSize drawSize) override;
    void Wait() override { NextPicture.Wait(); }

    // The folder the playlist was read from, with its trailing separator.
    QString Folder;

private:
    ShowContext& Show;
    Preloader NextPicture;  // the next slide's picture, decoded while this one is on screen
};

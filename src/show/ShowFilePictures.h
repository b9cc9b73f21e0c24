#pragma once

#include "show/PictureSource.h"
#include "show/Preloader.h"

#include <QString>

struct ShowContext;

// The pictures of a self-contained show, copied one at a time out of the show file into the
// temporary picture file and read from there. Nothing is prepared ahead: the file holds one
// picture at a time. The copy is decoded (a metafile drawn) on a reading thread, as a folder's
// pictures are.
class ShowFilePictures : public PictureSource {
public:
    ShowFilePictures(ShowContext& show, QString showFile, const qint16& exiting);

    void Load() override;
    std::optional<QString> PictureFile(int index) override;
    void Prepare(int, QSize) override {}

private:
    ShowContext& Show;
    const QString ShowFile;
    const qint16& Exiting;
};

#pragma once

#include "core/Brindlewick.h"

#include <QString>

// Reading the show data at the end of a self-contained show file.

// Fills the slide table and the position tables from the directory of file: true when the file
// carries show data. A damaged directory ends the reading early; the slides read up to there stay.
// At most 501 items are read, and a picture or sound that does not lie wholly before the
// directory, or ends before it starts, counts as none; one whose start and end are equal is there
// and empty.
bool ReadSCR(const QString& file, Brindlewick::SlideTable& slides, Brindlewick::PositionTables& positions);

// What is wrong with file as a self-contained show file: "" when it is a whole show file, or a
// program with nothing after it; otherwise why the show appended to the program cannot be read
// (a show file cut short, or its end overwritten).
QString ShowFileDamage(const QString& file);

// Copies slide index's picture into pictureFile; false when the slide carries none.
bool LoadImbeddedImage(const QString& file, const Brindlewick::PositionTables& positions, int index,
                       const QString& pictureFile, const qint16& exiting);

// Copies item index's sound into folder/Glimmerhaven.<type>; the path, or "" when it carries none.
QString LoadImbeddedSound(const QString& file, const Brindlewick::PositionTables& positions, int index,
                          const QString& folder, const qint16& exiting);

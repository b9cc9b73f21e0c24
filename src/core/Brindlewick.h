#pragma once

// The types of Glimmerhaven's state: the settings, the transition names, the slide table, the
// position tables of a self-contained show and the start-up variables, with the product's
// constants. The one running instance of each lives in core/ProgramState.h.

#include "core/DissolveNames.h"
#include "core/NameList.h"
#include "core/SoundMode.h"

#include <QString>
#include <QStringList>

#include <array>
#include <random>

namespace Brindlewick {

constexpr const char* AppTitle = "Glimmerhaven";
constexpr const char* SettingsSection = "Settings";
constexpr const char* ShowWindowCaption = "Screen Saver Main Form";
constexpr const char* StandAloneMarker = "Glimmerhaven";
constexpr const char* LogFileName = "Glimmerhaven.log";

// The show's temporary files, in its private folder: each begins with the prefix, the picture
// taken out of a show file has its own name, an extracted sound the prefix and its type.
constexpr char TempFilePrefix[] = "Glimmerhaven.";
constexpr const char* TempPictureName = "Glimmerhaven.pic";
constexpr const char* UntypedSoundType = "snd";

constexpr int VersionMajor = GH_VERSION_MAJOR;
constexpr int VersionMinor = GH_VERSION_MINOR;
constexpr int VersionRevision = GH_VERSION_REVISION;

// Slides and sounds a show holds at most: indices 0 to 500.
constexpr int TableSize = 501;

// The user settings, named like their keys; numbers and switches are 16-bit.
struct SettingsState {
    QString ImagePath;
    qint16 ImageInterval = 10;
    QString ImageListFile;
    qint16 FullScreen = 0;
    qint16 ImagePositionRandom = 0;
    qint16 ImageOrderRandom = 0;
    qint16 AllImages = 0;
    qint16 Blocks = 10;
    QString DissolveType;
    qint16 DissolveDelay = 0;
    qint16 MouseSensitivity = 100;
    qint16 IgnoreMouse = 0;
    qint16 KeepProportions = 1;  // 1: full screen fills the window without distorting the picture
    qint16 ShowKeys = 1;         // 1: arrow keys, Page Up/Down and Pause move through the show
    qint16 IncludeSubfolders = 1;  // 1: Folder Mode shows the pictures of the folder's subfolders too
    qint16 Backdrop = 0;         // 1: the bars around a picture show a blurred, darkened copy of it
    qint16 Caption = 0;          // 1: the date taken under a slide without a comment; 2: and the file's name
    qint16 Screens = 1;          // 0: first screen only; 1: each screen its own show; 2: one show across all
};

// Index 0 "Random", 1 "Normal", 2 to 14 the named transitions; DissolveNameCount is the highest index.
struct DissolveTable {
    std::array<QString, DissolveNameList.size()> DissolveNames;
    qint16 DissolveNameCount = 0;
};

// One slide's four fields, as the show reads them: its picture's path, its comment (line breaks
// as "^" or CR LF), its transition's name ("" for the setting's) and its sound's path.
struct Slide {
    QString Picture;
    QString Comment;
    QString Transition;
    QString Sound;

    friend bool operator==(const Slide&, const Slide&) = default;
};

// One entry of ImageNames per slide, with the parallel arrays of 501 entries: a template has at most
// 501 slides, and a folder's pictures, which may be many more, have no comment, transition or sound
// of their own. The columns stay apart so that a folder of 100 000 pictures costs one list of
// names; At gives one slide's fields together.
struct SlideTable {
    NameList ImageNames;  // the show window's hidden list lstImageNames
    std::array<QString, TableSize> Comments;
    std::array<QString, TableSize> Dissolves;
    std::array<QString, TableSize> Sounds;
    Brindlewick::SoundMode SoundMode = Brindlewick::SoundMode::None;
    qint16 LastSoundIndex = -1;
    qint32 CurrentImage = -1;  // any slide of any list the show accepts

    // Slide index's fields: each "" where its column has no entry for it (a picture beyond the
    // list, a comment, transition or sound beyond the 501 entries, a negative index).
    Slide At(qint64 index) const;
};

// A slide's entry of Comments, Dissolves or Sounds: "" for a slide beyond the table.
inline const QString& SlideEntry(const std::array<QString, TableSize>& table, qint64 index) {
    static const QString none;
    return index >= 0 && index < TableSize ? table[size_t(index)] : none;
}

inline Slide SlideTable::At(qint64 index) const {
    return Slide{index >= 0 && index < ImageNames.size() ? ImageNames[qsizetype(index)] : QString(),
                 SlideEntry(Comments, index), SlideEntry(Dissolves, index), SlideEntry(Sounds, index)};
}

// Positions (1-based, 0 = none) of each slide's picture and sound in a self-contained show file.
struct PositionTables {
    std::array<qint32, TableSize> ImageStarts{};
    std::array<qint32, TableSize> ImageEnds{};
    std::array<qint32, TableSize> SoundStarts{};
    std::array<qint32, TableSize> SoundEnds{};
    std::array<QString, TableSize> SoundExtensions;
};

struct StartupState {
    qint16 StandAloneMode = 0;
    quint32 ParentHwnd = 0;
    qint16 TwipsPerPixelX = 15;
    qint16 TwipsPerPixelY = 15;
    qint32 ApiResult = 0;  // result of the last platform call; kept, never read
    qint32 PlatformId = 0;
    QString CommandLine;    // the text after the program's own name
    bool LockRequested = false;  // "--lock": the show locks and asks the password in any case
    std::mt19937_64 Generator{0};  // the one random generator; seeded once by Main
    // The help page, installed with the program; "" would mean the program has no help.
    QString HelpFile = QStringLiteral(GH_HELP_FILE);
};

// The item editor's memory from one opening to the next within a run: the folders, each with a
// trailing separator, of the last image and the last sound accepted.
struct DesignerState {
    QString LastImageFolder;
    QString LastSoundFolder;
};

}  // namespace Brindlewick

/*
 * Runs a command line tool with three commands: one writes a show from a template, one prints what
 * a finished show carries, and one prints the slides a template leads to. PackToolMain takes the
 * --program option out of the arguments, then picks the command by its word and the exact number
 * of words left. Results go to out and complaints to err; the return value is the exit code: 0 for
 * success, 1 for a failure, 64 for wrong usage.
 */
#include "app/PackTool.h"

#include "template/PathParser.h"
#include "template/TemplateDesignerReader.h"
#include "core/PlatformError.h"
#include "core/ProgramState.h"
#include "show/Playlist.h"
#include "showfile/ShowReader.h"
#include "showfile/ShowWriter.h"
#include "config/Settings.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

const char* Usage =
    "usage: glimmerhaven-pack pack TEMPLATE OUT [--program PATH]\n"
    "       glimmerhaven-pack list SHOW\n"
    "       glimmerhaven-pack playlist TEMPLATE\n";

// The path is made absolute before it is parsed, so a bare file name is taken against the current
// folder.
QString Folder(const QString& file) {
    PathParser parser;
    parser.SetFileSpec(QFileInfo(file).absoluteFilePath());
    return parser.FilePath;
}

int Pack(const QStringList& a, const QString& program, QTextStream& out, QTextStream& err) {
    const QString templateFile = a[1], target = a[2];
    Brindlewick::DissolveTable names;
    FillDissolveNames(names);
    const DesignerTemplate t = ReadDesignerTemplateFile(templateFile, Folder(templateFile), Brindlewick::SoundMode::Sync1, names);
    QString cut = CutCommentsNote(t);
    // A note about cut comments does not stop the packing. Each of its lines gets the tool's name
    // in front: the newlines inside are replaced first, then the first line gets its own prefix.
    if (!cut.isEmpty()) err << cut.replace(QLatin1Char('\n'), QStringLiteral("\nglimmerhaven-pack: ")).prepend(QStringLiteral("glimmerhaven-pack: ")) << "\n";
    TemplateItems items;
    for (const TemplateItem& item : t.Items)
        if (!item.ImageName.isEmpty() || !item.SoundName.isEmpty()) items << item;  // rows with neither are dropped
    Brindlewick::PositionTables positions;
    WriteSCR(program, items, Brindlewick::SoundModeNumber(t.SoundMode), target, positions, nullptr, QStringList{templateFile});
    // The count is of the rows kept: five rows, one of them with neither image nor sound, report 4
    // items.
    out << "wrote " << target << ": " << items.size() << " items\n";
    return 0;
}

int List(const QString& show, QTextStream& out, QTextStream& err) {
    Brindlewick::SlideTable slides;
    Brindlewick::PositionTables positions;
    if (!ReadSCR(show, slides, positions)) {
        err << show << " carries no show\n";
        return 1;
    }
    out << "sound mode " << Brindlewick::SoundModeNumber(slides.SoundMode) << ", " << slides.ImageNames.size() << " items\n";
    // The image names set the number of rows, and the same zero-based index reads the position,
    // transition and comment tables beside them.
    for (int i = 0; i < slides.ImageNames.size(); ++i) {
        const size_t k = size_t(i);
        out << i << ": image " << positions.ImageStarts[k] << "-" << positions.ImageEnds[k] << ", sound "
            << positions.SoundStarts[k] << "-" << positions.SoundEnds[k] << " [" << positions.SoundExtensions[k]
            << "], transition \"" << slides.Dissolves[k] << "\", comment \"" << slides.Comments[k] << "\"\n";
    }
    return 0;
}

int Playlist(const QString& templateFile, QTextStream& out, QTextStream& err) {
    Brindlewick::SettingsState settings;
    settings.AllImages = 0;
    settings.ImagePath = Folder(templateFile);
    settings.ImageListFile = QFileInfo(templateFile).fileName();
    Brindlewick::SlideTable slides;
    LoadFiles(settings, slides, Brindlewick::Startup.HelpFile);
    // With no images, a filled first comment is taken as the message of a failed load, and only
    // its text after the last line break is printed. If that comment is empty too, the listing
    // goes on with no slides and returns 0.
    if (slides.ImageNames.isEmpty() && !slides.Comments[0].isEmpty()) {
        err << slides.Comments[0].section(QStringLiteral("\r\n"), -1) << "\n";
        return 1;
    }
    out << "sound mode " << Brindlewick::SoundModeNumber(slides.SoundMode) << "\n";
    for (int i = 0; i < slides.ImageNames.size(); ++i) {
        const size_t k = size_t(i);
        out << i << ": " << slides.ImageNames[i] << "\n";
        // In Async mode the sounds are not tied to slides, so they are left out here and listed
        // after the loop.
        if (slides.SoundMode != Brindlewick::SoundMode::Async && !slides.Sounds[k].isEmpty()) out << "   sound " << slides.Sounds[k] << "\n";
        if (!slides.Dissolves[k].isEmpty()) out << "   transition " << slides.Dissolves[k] << "\n";
        for (const QString& line : slides.Comments[k].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out << "   comment " << line << "\n";
    }
    // LastSoundIndex is inclusive: 2 prints entries 0, 1 and 2, and -1 prints none.
    for (int i = 0; i <= slides.LastSoundIndex && slides.SoundMode == Brindlewick::SoundMode::Async; ++i)
        out << "sound list " << i << ": " << slides.Sounds[size_t(i)] << "\n";
    return 0;
}

}  // namespace

int PackToolMain(const QStringList& arguments, const QString& defaultProgram, QTextStream& out, QTextStream& err) {
    QStringList a = arguments;
    QString program = defaultProgram;
    const qsizetype option = a.indexOf(QStringLiteral("--program"));
    // The option and its value are removed before the words are counted, so they may stand
    // anywhere: "pack T OUT --program P" shrinks from five words to the three that pack needs.
    if (option >= 0 && option + 1 < a.size()) {
        program = a[option + 1];
        a.remove(option, 2);
    }
    try {
        if (a.size() == 3 && a[0] == QLatin1String("pack")) return Pack(a, program, out, err);
        if (a.size() == 2 && a[0] == QLatin1String("list")) return List(a[1], out, err);
        if (a.size() == 2 && a[0] == QLatin1String("playlist")) return Playlist(a[1], out, err);
    } catch (const PlatformError& error) {
        err << "glimmerhaven-pack: " << error.Description << "\n";
        return 1;
    }
    err << Usage;
    return 64;
}

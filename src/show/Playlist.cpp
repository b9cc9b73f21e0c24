/*
 * Turns the settings into a filled slide table, either by listing a folder's pictures or by
 * reading a template. LoadFiles drives the rest: it takes the folder from PlaylistFolder, lets
 * TemplateFallback redirect it when the caller allows that, then lists or reads. A PlatformError
 * on either path ends in ShowLoadFailure, so the caller gets a table with no slides and the reason
 * in its first comment.
 */
#include "show/Playlist.h"

#include "show/FolderListing.h"

#include "template/ShowTemplateReader.h"
#include "template/TemplateText.h"
#include "platform/Files.h"
#include "core/PlatformError.h"
#include "core/SharedRoutines.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

QString TemplateFallback(const Brindlewick::SettingsState& settings, QString& folder) {
    const QString file = folder + settings.ImageListFile;
    const QFileInfo info(file);
    if (info.isDir()) {
        // With an empty ImageListFile, file equals folder, so this branch also serves a show with
        // no template chosen. The folder is updated first because the note below names it.
        folder = AddBackslash(file);
        return settings.ImageListFile.isEmpty()
                   ? QStringLiteral("No template chosen: showing the pictures of %1").arg(folder)
                   : QStringLiteral("%1 is a folder, not a template: showing its pictures").arg(file);
    }
    // An existing file is read as usual. With the folder missing too there is nothing to list, so
    // the empty note lets the template read go ahead.
    if (settings.ImageListFile.isEmpty() || info.exists() || !QFileInfo(folder).isDir()) return {};
    return QStringLiteral("Template not found: %1. Showing the pictures of %2").arg(file, folder);
}

QString LoadFailureText(const QString& description, const QString& helpFile) {
    QStringList lines{QStringLiteral("%1 %2.%3.%4")
                          .arg(QLatin1String(Brindlewick::AppTitle))
                          .arg(Brindlewick::VersionMajor)
                          .arg(Brindlewick::VersionMinor)
                          .arg(Brindlewick::VersionRevision)};
    if (const QString help = HelpPageAddress(helpFile); !help.isEmpty()) lines << help;
    lines << description;
    return lines.join(QStringLiteral("\r\n"));
}

QString PlaylistFolder(const Brindlewick::SettingsState& settings) {
    return settings.ImagePath.isEmpty() ? QString() : AddBackslash(settings.ImagePath);
}

void ShowLoadFailure(Brindlewick::SlideTable& slides, const QString& description, const QString& helpFile) {
    // Names gathered before the error go too, so a half-read template never plays.
    slides.ImageNames.clear();
    slides.Comments[0] = LoadFailureText(description, helpFile);
}

QString LoadFiles(const Brindlewick::SettingsState& settings, Brindlewick::SlideTable& slides, const QString& helpFile,
                  MissingTemplate missing) {
    Trace(QStringLiteral("S: MainForm LoadFiles"));
    slides.LastSoundIndex = -1;
    QString folder = PlaylistFolder(settings);
    // A template that is not there, or a folder chosen as the template, still shows pictures: those
    // of that folder, with a note on the first slide saying why.
    const QString note = settings.AllImages != 0 || missing == MissingTemplate::Fails ? QString()
                                                                                   : TemplateFallback(settings, folder);
    try {
        // A non-empty note doubles as the sign that TemplateFallback has pointed folder at
        // pictures to list.
        if (settings.AllImages != 0 || !note.isEmpty()) {
            // The stand-in for a template is its folder alone; Folder Mode reads the tree when asked.
            ListFolderPictures(folder, settings.AllImages != 0 && settings.IncludeSubfolders != 0, slides.ImageNames);
            // An empty folder gets no note, which leaves Comments[0] free for ExplainAnEmptyShow.
            if (!note.isEmpty() && !slides.ImageNames.isEmpty()) slides.Comments[0] = note;
        } else {
            const QString file = folder + settings.ImageListFile;
            const QByteArray text = Files::ReadWholeFile(file);
            // A picture or a program chosen as the template: its bytes are no fields to follow.
            if (!TemplateText::IsText(text))
                throw PlatformError(QStringLiteral("The template %1 is not a text file").arg(file));
            ReadShowTemplate(text, folder, slides);
        }
    } catch (const PlatformError& error) {
        ShowLoadFailure(slides, error.Description, helpFile);
    }
    Trace(QStringLiteral("E: MainForm LoadFiles"));
    return folder;
}

#include "show/Playlist.h"

#include "show/FolderListing.h"

#include "template/TemplateText.h"
#include "platform/Files.h"
#include "core/PlatformError.h"
#include "core/DelimitedFieldReader.h"
#include "core/SharedRoutines.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <string_view>

namespace {

using Brindlewick::TableSize;

// The newest slide and sound of a template being read.
struct ShowReading {
    Brindlewick::SlideTable& Slides;
    const QString& Folder;
    int Slide = -1;

    void NewSlide(const QString& image) {
        ++Slide;
        Slides.ImageNames.append(TemplateText::ResolvePath(image, Folder));
        Slides.Comments[Slide].clear();
    }

    // Most fields are comment lines: a field whose first byte starts no keyword or bracket form is
    // one, and goes straight onto the comment without the keyword tests or a string of its own.
    void Field(QByteArrayView bytes) {
        constexpr std::string_view Starters = "SsIiDd<[";
        if (bytes.isEmpty() || Starters.find(bytes.front()) == std::string_view::npos) {
            if (bytes.isEmpty() || Slide < 0) return;
            QString& comment = Slides.Comments[Slide];
            if (comment.size() >= TemplateText::MaxCommentLength) return;
            TemplateText::AppendDecoded(comment, bytes);
            comment += QLatin1String("\r\n");
            TemplateText::BoundComment(comment);
            return;
        }
        KeywordField(TemplateText::Decode(bytes));
    }

    void KeywordField(const QString& field) {
        using TemplateText::EqualsKeyword;
        using TemplateText::StartsWithKeyword;
        const auto enclosed = [&](QChar open, QChar close) {
            return field.size() > 2 && field.front() == open && field.back() == close;
        };
        if (const std::optional<Brindlewick::SoundMode> mode = TemplateText::SoundModeHeader(field)) {
            Slides.SoundMode = *mode;
        } else if (enclosed(QLatin1Char('<'), QLatin1Char('>'))) {
            NewSlide(field.mid(1, field.size() - 2));
        } else if (StartsWithKeyword(field, QLatin1StringView("IMAGE="))) {
            NewSlide(field.mid(6));
        } else if (enclosed(QLatin1Char('['), QLatin1Char(']'))) {
            if (Slide >= 0) Slides.Dissolves[Slide] = field.mid(1, field.size() - 2);
        } else if (StartsWithKeyword(field, QLatin1StringView("DISSOLVE="))) {
            if (Slide >= 0) Slides.Dissolves[Slide] = field.mid(9);
        } else if (StartsWithKeyword(field, QLatin1StringView("SOUND="))) {
            const QString path = TemplateText::ResolvePath(field.mid(6), Folder);
            if (Slides.SoundMode == Brindlewick::SoundMode::Async) {
                if (Slides.LastSoundIndex < TableSize - 1) Slides.Sounds[++Slides.LastSoundIndex] = path;
            } else if (Slide >= 0) {
                Slides.Sounds[Slide] = path;
            }
        } else if (Slide >= 0 && Slides.Comments[Slide].size() < TemplateText::MaxCommentLength) {
            Slides.Comments[Slide] += field + QLatin1String("\r\n");
            TemplateText::BoundComment(Slides.Comments[Slide]);
        }
    }
};

}  // namespace

void ReadShowTemplate(const QByteArray& text, const QString& templateFolder, Brindlewick::SlideTable& slides) {
    ShowReading reading{slides, templateFolder};
    DelimitedFieldReader reader(text);
    // Once the 501st slide has begun, nothing further in the file counts.
    while (!reader.AtEnd() && reading.Slide < TableSize - 1) reading.Field(reader.ReadTextFieldView());
}

QString TemplateFallback(const Brindlewick::SettingsState& settings, QString& folder) {
    const QString file = folder + settings.ImageListFile;
    const QFileInfo info(file);
    if (info.isDir()) {
        folder = AddBackslash(file);
        return settings.ImageListFile.isEmpty()
                   ? QStringLiteral("No template chosen: showing the pictures of %1").arg(folder)
                   : QStringLiteral("%1 is a folder, not a template: showing its pictures").arg(file);
    }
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
        if (settings.AllImages != 0 || !note.isEmpty()) {
            // The stand-in for a template is its folder alone; Folder Mode reads the tree when asked.
            ListFolderPictures(folder, settings.AllImages != 0 && settings.IncludeSubfolders != 0, slides.ImageNames);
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

#include "show/Playlist.h"

#include "show/FolderListing.h"

#include "template/TemplateText.h"
#include "platform/Files.h"
#include "core/PlatformError.h"
#include "core/DelimitedFieldReader.h"
#include "core/SharedRoutines.h"

#include <QFile>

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

QString LoadFailureText(const QString& description, const QString& helpFile) {
    return QStringList{QLatin1String(Brindlewick::AppTitle), QStringLiteral("Brindlewick Inc"),
                       HelpPageAddress(helpFile), description}
        .join(QStringLiteral("\r\n"));
}

QString PlaylistFolder(const Brindlewick::SettingsState& settings) {
    return settings.ImagePath.isEmpty() ? QString() : AddBackslash(settings.ImagePath);
}

void ShowLoadFailure(Brindlewick::SlideTable& slides, const QString& description, const QString& helpFile) {
    slides.ImageNames.clear();
    slides.Comments[0] = LoadFailureText(description, helpFile);
}

QString LoadFiles(const Brindlewick::SettingsState& settings, Brindlewick::SlideTable& slides, const QString& helpFile) {
    Trace(QStringLiteral("S: MainForm LoadFiles"));
    slides.LastSoundIndex = -1;
    const QString folder = PlaylistFolder(settings);
    try {
        if (settings.AllImages != 0) {
            ListFolderPictures(folder, settings.IncludeSubfolders != 0, slides.ImageNames);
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

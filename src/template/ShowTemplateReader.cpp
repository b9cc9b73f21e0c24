#include "template/ShowTemplateReader.h"

#include "template/TemplateKeywords.h"
#include "template/TemplateText.h"
#include "core/DelimitedFieldReader.h"

#include <string_view>

namespace {

using Brindlewick::TableSize;

// The first letters of every keyword and bracket form, in both cases: a field that starts with none
// of them is a comment line. The sound-mode headers start with the "S" of SOUND=.
constexpr char Upper(QLatin1StringView keyword) { return keyword.front().toLatin1(); }
constexpr char Lower(QLatin1StringView keyword) { return char(Upper(keyword) - 'A' + 'a'); }
constexpr char KeywordStartersText[] = {Upper(TemplateKeywords::Image),    Lower(TemplateKeywords::Image),
                                        Upper(TemplateKeywords::Dissolve), Lower(TemplateKeywords::Dissolve),
                                        Upper(TemplateKeywords::Sound),    Lower(TemplateKeywords::Sound),
                                        TemplateKeywords::ImageOpen,       TemplateKeywords::DissolveOpen};
constexpr std::string_view KeywordStarters(KeywordStartersText, sizeof KeywordStartersText);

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
        constexpr std::string_view Starters = KeywordStarters;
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
        namespace Words = TemplateKeywords;
        const auto enclosed = [&](char open, char close) {
            return field.size() > 2 && field.front() == QLatin1Char(open) && field.back() == QLatin1Char(close);
        };
        if (const std::optional<Brindlewick::SoundMode> mode = TemplateText::SoundModeHeader(field)) {
            Slides.SoundMode = *mode;
        } else if (enclosed(Words::ImageOpen, Words::ImageClose)) {
            NewSlide(field.mid(1, field.size() - 2));
        } else if (StartsWithKeyword(field, Words::Image)) {
            NewSlide(field.mid(Words::Image.size()));
        } else if (enclosed(Words::DissolveOpen, Words::DissolveClose)) {
            if (Slide >= 0) Slides.Dissolves[Slide] = field.mid(1, field.size() - 2);
        } else if (StartsWithKeyword(field, Words::Dissolve)) {
            if (Slide >= 0) Slides.Dissolves[Slide] = field.mid(Words::Dissolve.size());
        } else if (StartsWithKeyword(field, Words::Sound)) {
            const QString path = TemplateText::ResolvePath(field.mid(Words::Sound.size()), Folder);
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

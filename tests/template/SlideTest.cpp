// One slide's four fields: read together out of the slide table's columns, and the same slide as
// the designer's item, whichever reader read the template.
#include "template/ShowTemplateReader.h"
#include "template/TemplateDesignerReader.h"
#include "template/TemplateItem.h"

#include "TestSupport.h"
#include "config/Settings.h"

#include <gtest/gtest.h>

// Items printed field by field where a check fails.
inline void PrintTo(const TemplateItem& item, std::ostream* out) {
    *out << "{" << item.ImageName.toStdString() << ", " << item.SoundName.toStdString() << ", " << item.Dissolve.toStdString()
         << ", " << item.Comment.toStdString() << ", " << item.ImagePath.toStdString() << ", " << item.SoundPath.toStdString() << "}";
}

namespace {

using Brindlewick::Slide;
using Brindlewick::SlideTable;

TEST(SlideTable, AtGivesOneSlidesFieldsAndNothingBeyondTheTables) {
    SlideTable slides;
    for (int i = 0; i < 600; ++i) slides.ImageNames.append(QStringLiteral("/p/%1.jpg").arg(i));
    slides.Comments[0] = QStringLiteral("first\r\n");
    slides.Dissolves[0] = QStringLiteral("Dissolve");
    slides.Sounds[0] = QStringLiteral("/s/a.wav");
    slides.Dissolves[500] = QStringLiteral("Slide Left");
    slides.Comments[3] = QStringLiteral("only a comment");
    struct Case {
        qint64 Index;
        Slide Expected;
    };
    const Case cases[] = {
        {0, {"/p/0.jpg", "first\r\n", "Dissolve", "/s/a.wav"}},
        {3, {"/p/3.jpg", "only a comment", "", ""}},
        {500, {"/p/500.jpg", "", "Slide Left", ""}},  // the table's last entry
        {501, {"/p/501.jpg", "", "", ""}},            // a folder's picture beyond the table
        {599, {"/p/599.jpg", "", "", ""}},
        {600, {}},                                    // beyond the pictures too
        {-1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(slides.At(c.Index), c.Expected) << c.Index;
}

TEST(SlideTable, ASlideAndTheDesignersItemAreOneAnother) {
    struct Case {
        const char* Name;
        TemplateItem Item;
        Slide AsSlide;
    };
    const Case cases[] = {
        {"every field", {"a.jpg", "b.wav", "Dissolve", "one^two", "/t/a.jpg", "/t/b.wav"}, {"/t/a.jpg", "one^two", "Dissolve", "/t/b.wav"}},
        {"no sound", {"a.jpg", "", "", "", "/t/a.jpg", ""}, {"/t/a.jpg", "", "", ""}},
        {"a sound alone", {"", "b.wav", "", "", "", "/t/b.wav"}, {"", "", "", "/t/b.wav"}},
        {"a back-slashed path", {"a.jpg", "", "Slide Up", "", "C:\\p\\a.jpg", ""}, {"C:\\p\\a.jpg", "", "Slide Up", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlideOf(c.Item), c.AsSlide) << c.Name;
        EXPECT_EQ(ItemOf(c.AsSlide), c.Item) << c.Name;
    }
    // A comment as the show's template reader keeps it, line by line, is the item's "^" form.
    EXPECT_EQ(ItemOf(Slide{"/t/a.jpg", "one\r\ntwo\r\n", "", ""}).Comment, "one^two");
}

// Both readers read a template's slides alike: the show's table, slide by slide, is the designer's
// items.
TEST(SlideTable, TheShowsReaderAndTheDesignersReaderReadTheSameSlides) {
    const QByteArray text = "SOUNDSYNC=1\r\n"
                            "IMAGE=harbour.jpg\r\nDISSOLVE=Top To Bottom\r\nSOUND=/sounds/gulls.wav\r\nEvening\r\nThe boats\r\n"
                            "IMAGE=/pictures/bridge.jpg\r\n"
                            "IMAGE=night.png\r\nDISSOLVE=Left To Right\r\nStars\r\n";
    SlideTable slides;
    ReadShowTemplate(text, QStringLiteral("/shows/"), slides);
    Brindlewick::DissolveTable names;
    FillDissolveNames(names);
    const DesignerTemplate designer = ReadDesignerTemplate(text, QStringLiteral("/shows/"), Brindlewick::SoundMode::Sync1, names);
    ASSERT_EQ(slides.ImageNames.size(), 3);
    ASSERT_EQ(designer.Items.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ItemOf(slides.At(i)), designer.Items[i]) << "slide " << i;
}

}  // namespace

// The date caption: the date taken (EXIF, else the file's time) in the locale's long form, the
// file's name with it when chosen, under a slide without a comment; a template's comment wins.
#include "show/SlideCaption.h"
#include "show/MainForm.h"

#include "SlideDriving.h"
#include "FakeMediaPlayer.h"
#include "FolderShowFixture.h"
#include "ProgramShow.h"
#include "TestSupport.h"
#include "config/Settings.h"
#include "core/ProgramState.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Input of the text test and the date expected of the dated photo. Only its day shows in the
// captions, never the time.
const QDateTime June14(QDate(2019, 6, 14), QTime(9, 30, 5));

TEST(SlideCaption, DateNameAndYearsInTheLocalesLongForm) {
    const QLocale british(QLocale::English, QLocale::UnitedKingdom), german(QLocale::German, QLocale::Germany);
    struct Case {
        qint16 Caption;
        int YearsAgo;
        QLocale Locale;
        // Caption 0 gives neither date nor name, 1 the date, 2 the date with the file's name on a
        // second line. YearsAgo adds a last line unless it is 0, and 1 takes the singular. The
        // locale is passed in, so these texts don't depend on the machine.
        QString Expected;
    } cases[] = {
        {0, 0, british, ""},
        {1, 0, british, "Friday, 14 June 2019"},
        {1, 0, german, "Freitag, 14. Juni 2019"},
        {2, 0, british, "Friday, 14 June 2019\nIMG_0042.jpg"},
        {0, 7, british, "7 years ago"},
        {1, 1, british, "Friday, 14 June 2019\n1 year ago"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlideCaption::Text(c.Caption, June14, "/photos/2019/IMG_0042.jpg", c.YearsAgo, c.Locale), c.Expected)
            << c.Caption << " " << c.YearsAgo;
    // No date known: the name alone.
    EXPECT_EQ(SlideCaption::Text(2, QDateTime(), "/photos/a.jpg", 0, british), "a.jpg");
}

class CaptionShowTest : public FolderShowFixture {
protected:
    void SetUp() override {
        SetUpFolderShow(5);
        Brindlewick::Settings.DissolveDelay = 0;
        // The fixtures: a photo with a DateTimeOriginal, and one whose EXIF block has no date.
        ASSERT_TRUE(QFile::copy(GH_TEST_DATA "/pictures/exif/dated-2019-06-14.jpg", TempPath("pictures/a-dated.jpg")));
        ASSERT_TRUE(QFile::copy(GH_TEST_DATA "/pictures/exif/Landscape_1.jpg", TempPath("pictures/b-undated.jpg")));
        QFile undated(TempPath("pictures/b-undated.jpg"));
        ASSERT_TRUE(undated.open(QIODevice::ReadWrite));
        // A fresh copy's own time can't be predicted, so a fixed one is set, on a different day
        // from June14 so that the two sources can't be mistaken for each other. ReadWrite opens
        // the photo without truncating it.
        ASSERT_TRUE(undated.setFileTime(Modified, QFileDevice::FileModificationTime));
    }
    MainForm& Open() {
        MakeForm(QuietServices()).Form_Load();
        // With the timer stopped, slides change when the test calls ShowNextSlide.
        Form->Timer1.stop();
        return *Form;
    }
    // Uses the default locale, so the expected text follows the machine the test runs on.
    static QString Long(const QDateTime& date) { return QLocale().toString(date.date(), QLocale::LongFormat); }
    const QDateTime Modified{QDate(2021, 3, 2), QTime(11, 0, 0)};
};

TEST_F(CaptionShowTest, EachSlideShowsItsDateWhereChosen) {
    for (const qint16 caption : {0, 1, 2}) {
        SCOPED_TRACE(caption);
        Brindlewick::Settings.Caption = caption;
        MainForm& form = Open();
        ShowNextSlide(form);
        // Both slides use the same label, so its text and visibility are read before the next
        // slide replaces them.
        const QString first = form.Label1->text();
        const bool firstShown = form.Label1->isVisible();
        ShowNextSlide(form);
        const QString second = form.Label1->text();
        if (caption == 0) {
            EXPECT_FALSE(firstShown);
            EXPECT_FALSE(form.Label1->isVisible());
        } else {
            EXPECT_TRUE(firstShown);
            EXPECT_EQ(first, Long(June14) + (caption == 2 ? "\na-dated.jpg" : ""));
            EXPECT_EQ(second, Long(Modified) + (caption == 2 ? "\nb-undated.jpg" : ""));
            // At the comment's place.
            EXPECT_EQ(form.Label1->x(), form.CommentMargin());
            // The label is held by its bottom edge, so a two-line caption (Caption 2) grows
            // upwards.
            EXPECT_EQ(form.Label1->y() + form.Label1->height(), form.height() - form.CommentMargin());
        }
        Form.reset();
        // The slide table is global and outlives the window, so each round starts from an empty
        // one.
        Brindlewick::Slides = Brindlewick::SlideTable{};
    }
}

TEST_F(CaptionShowTest, ATemplatesCommentWins) {
    // The second picture has no comment line, so it falls back to its date.
    WriteFile(TempPath("pictures/show.txt"), "IMAGE=a-dated.jpg\r\nOur first day\r\nIMAGE=b-undated.jpg\r\n");
    Brindlewick::Settings.AllImages = 0;
    Brindlewick::Settings.ImageListFile = QStringLiteral("show.txt");
    Brindlewick::Settings.Caption = 1;
    MainForm& form = Open();
    ShowNextSlide(form);
    // Exact equality also proves that no date is appended, although Caption is 1.
    EXPECT_EQ(form.Label1->text(), "Our first day");
    ShowNextSlide(form);
    EXPECT_EQ(form.Label1->text(), Long(Modified));
}

}  // namespace

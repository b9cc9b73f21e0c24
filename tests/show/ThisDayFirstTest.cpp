// "This day first": which photos are memories of an injected today and in what order, the cache of
// their dates, and a Folder Mode show that brings them first with their years in the caption.
#include "show/ThisDayFirst.h"
#include "show/MainForm.h"

#include "SlideDriving.h"
#include "ExifFixture.h"
#include "FakeMediaPlayer.h"
#include "FolderShowFixture.h"
#include "ProgramShow.h"
#include "TestSupport.h"
#include "config/Settings.h"
#include "core/ProgramState.h"
#include "picture/PhotoDateCache.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Memory = ThisDayFirst::Memory;

TEST(ThisDayFirst, MemoriesWithinThreeDaysOfTodayInEarlierYearsNewestFirst) {
    const QDate today(2026, 6, 15);
    const std::vector<QDate> taken{
        QDate(2019, 6, 14),  // 0: 7 years ago, a day off
        QDate(2023, 6, 18),  // 1: 3 years ago, three days off
        QDate(2023, 6, 19),  // 2: four days off: not a memory
        QDate(2026, 6, 15),  // 3: today itself is no memory
        QDate(),             // 4: no date known
        QDate(2023, 6, 15),  // 5: 3 years ago to the day: before the one three days off
        QDate(2025, 6, 12),  // 6: last year
        QDate(2018, 1, 15),  // 7: another month
    };
    EXPECT_EQ(ThisDayFirst::OfThisDay(taken, today), (std::vector<Memory>{{6, 1}, {5, 3}, {1, 3}, {0, 7}}));
    // Across the turn of the year, and the 29th of February outside leap years.
    EXPECT_EQ(ThisDayFirst::OfThisDay({QDate(2024, 12, 31), QDate(2025, 1, 6)}, QDate(2026, 1, 2)),
              (std::vector<Memory>{{0, 1}}));
    EXPECT_EQ(ThisDayFirst::OfThisDay({QDate(2021, 2, 28), QDate(2021, 3, 4)}, QDate(2024, 2, 29)),
              (std::vector<Memory>{{0, 3}}));
}

class PhotoDateCacheTest : public IsolatedTest {};

TEST_F(PhotoDateCacheTest, ASecondReadTakesTheCacheAndAChangedPhotoIsReadAgain) {
    QDir().mkpath(TempPath("photos"));
    // A name no line-based file could hold as it is.
    const QStringList paths{TempPath("photos/a.jpg"), TempPath("photos/tab\tand\nline.jpg"), TempPath("photos/gone.jpg")};
    WriteFile(paths[0], JpegWithDate("2019:06:14 09:30:05"));
    WriteFile(paths[1], JpegWithDate("2023:06:15 12:00:00"));
    const QString file = TempPath("cache/Glimmerhaven/photo-dates");
    const std::atomic<bool> stop{false};
    const std::vector<QDate> expected{QDate(2019, 6, 14), QDate(2023, 6, 15), QDate()};
    PhotoDateCache first(file);
    EXPECT_EQ(first.Dates(paths, stop), expected);
    EXPECT_EQ(first.ReadFromFiles, 2);
    PhotoDateCache second(file);
    EXPECT_EQ(second.Dates(paths, stop), expected);
    EXPECT_EQ(second.ReadFromFiles, 0);
    // The same size, another time and another date: read again.
    WriteFile(paths[0], JpegWithDate("2020:06:14 09:30:05"));
    QFile changed(paths[0]);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
    changed.close();
    PhotoDateCache third(file);
    EXPECT_EQ(third.Dates(paths, stop)[0], QDate(2020, 6, 14));
    EXPECT_EQ(third.ReadFromFiles, 1);
    // The default place is the user's cache folder.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(TempPath("xdg-cache")));
    EXPECT_EQ(PhotoDateCache::DefaultFile(), TempPath("xdg-cache/Glimmerhaven/photo-dates"));
    qunsetenv("XDG_CACHE_HOME");
}

class ThisDayFirstShowTest : public FolderShowFixture {
protected:
    void SetUp() override {
        SetUpFolderShow(5);
        Brindlewick::Settings.DissolveDelay = 0;
        // Ten photos of other days, the fixture taken on 14 June 2019 and one of 16 June 2023, last
        // in the list's order.
        const QDateTime otherDay(QDate(2024, 11, 2), QTime(10, 0));
        for (int i = 0; i < 10; ++i) {
            const QString path = TempPath(QStringLiteral("pictures/a%1.jpg").arg(i));
            WriteFile(path, JpegWithDate(i % 2 ? "2022:03:01 10:00:00" : ""));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(otherDay, QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(QFile::copy(GH_TEST_DATA "/pictures/exif/dated-2019-06-14.jpg", TempPath("pictures/y2019.jpg")));
        WriteFile(TempPath("pictures/z2023.jpg"), JpegWithDate("2023:06:16 18:00:00"));
    }
    MainForm& Open(QDate today) {
        MainForm::Services services = QuietServices();
        services.Today = [today] { return today; };
        services.PhotoDateCache = TempPath("cache/photo-dates");
        Form = std::make_unique<MainForm>(ProgramShow(), std::move(services));
        // A hang guard only: the twelve photos' dates take moments.
        Form->MemoriesPatience = std::chrono::seconds(60);
        Form->Form_Load();
        Form->Timer1.stop();
        return *Form;
    }
    QString Shown() const { return QFileInfo(Brindlewick::Slides.ImageNames[Brindlewick::Slides.CurrentImage]).fileName(); }
};

TEST_F(ThisDayFirstShowTest, TodaysMemoriesComeFirstNewestYearFirstWithTheirYears) {
    Brindlewick::Settings.ImageOrderRandom = 2;
    MainForm& form = Open(QDate(2026, 6, 15));
    // The first slide finds the list complete and waits for the dates.
    ShowNextSlide(form);
    ASSERT_EQ(Brindlewick::Slides.ImageNames.size(), 12);
    ASSERT_TRUE(form.Memories);
    EXPECT_EQ(Shown(), "z2023.jpg");
    EXPECT_EQ(form.Label1->text(), "3 years ago");
    EXPECT_TRUE(form.Label1->isVisible());
    ShowNextSlide(form);
    EXPECT_EQ(Shown(), "y2019.jpg");
    EXPECT_EQ(form.Label1->text(), "7 years ago");
    // Then the shuffle: the other photos, without a caption.
    QStringList rest;
    for (int i = 0; i < 6; ++i) {
        ShowNextSlide(form);
        rest << Shown();
        if (Shown().startsWith('a')) {
            EXPECT_FALSE(form.Label1->isVisible()) << Shown().toStdString();
        }
    }
    EXPECT_GE(rest.filter(QRegularExpression("^a")).size(), 4) << rest.join(' ').toStdString();
}

TEST_F(ThisDayFirstShowTest, AnotherDayHasNoMemoriesAndTheOtherOrdersNone) {
    Brindlewick::Settings.ImageOrderRandom = 2;
    MainForm& form = Open(QDate(2026, 9, 1));
    ShowNextSlide(form);
    ASSERT_TRUE(form.Memories);
    form.Memories->Wait();
    EXPECT_EQ(form.Memories->Next(), -1);
    Form.reset();
    Brindlewick::Slides = Brindlewick::SlideTable{};
    Brindlewick::Settings.ImageOrderRandom = 1;
    MainForm& shuffled = Open(QDate(2026, 6, 15));
    ShowNextSlide(shuffled);
    EXPECT_FALSE(shuffled.Memories);
}

}  // namespace

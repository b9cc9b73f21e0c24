// Where the show's pictures come from: the files of the playlist, or the running show file.
#include "show/PictureSource.h"

#include "AwaitPicture.h"
#include "ShowFileFixture.h"
#include "WholeListing.h"
#include "show/FilePictures.h"
#include "show/ShowContext.h"
#include "show/ShowFilePictures.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Checks which source a show draws its pictures from and what each source hands over. The tests
// set up the fixture's state, bind it into a ShowContext with Show(), build a source on that and
// call Load(), which fills the shared Slides. A folder listing has to be awaited with
// TakeWholeListing before Slides is read; after that, pictures are taken by slide index for a
// given window size. The context refers to the fixture's objects rather than copying them, so a
// setting changed after Show() still counts.
class PictureSourceTest : public ShowFileFixture {
protected:
    // The function in the last place returns 0.5 on every call, so nothing that draws on it varies
    // between runs.
    ShowContext Show() { return ShowContext{Settings, Dissolve, Slides, Positions, Startup, [] { return 0.5; }}; }
    QString Photo(const QString& name, int width, int height) {
        const QString path = TempPath(name);
        // QImage::save does not create folders, so a name such as pictures/a.png needs its folder
        // made first.
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(FourQuarters(width, height).save(path, "PNG"));
        return path;
    }
    Brindlewick::SettingsState Settings;
    Brindlewick::DissolveTable Dissolve;
    Brindlewick::StartupState Startup;
    qint16 Exiting = 0;
};

TEST_F(PictureSourceTest, AShowFileHasItsOwnPicturesEveryOtherShowItsFiles) {
    ShowContext show = Show();
    Startup.StandAloneMode = 0;
    EXPECT_NE(dynamic_cast<FilePictures*>(PictureSource::For(show, Exiting).get()), nullptr);
    // Changed after the context was built: For() reads the mode at each call, so the same context
    // now yields the other kind of source.
    Startup.StandAloneMode = -1;
    EXPECT_NE(dynamic_cast<ShowFilePictures*>(PictureSource::For(show, Exiting).get()), nullptr);
}

TEST_F(PictureSourceTest, ThePlaylistsFolderStaysWithTheShowNotInTheSettings) {
    Photo(QStringLiteral("pictures/a.png"), 40, 20);
    Settings.AllImages = 1;
    // Given without a trailing separator: the source adds one to its own Folder, while the setting
    // must keep its spelling.
    Settings.ImagePath = TempPath(QStringLiteral("pictures"));
    ShowContext show = Show();
    FilePictures pictures(show, Exiting);
    pictures.Load();
    ASSERT_TRUE(TakeWholeListing(pictures));
    EXPECT_EQ(pictures.Folder, TempPath(QStringLiteral("pictures/")));
    EXPECT_EQ(Settings.ImagePath, TempPath(QStringLiteral("pictures")));
    ASSERT_EQ(Slides.ImageNames, QStringList{TempPath(QStringLiteral("pictures/a.png"))});
    const std::optional<Picture> picture = TakePicture(pictures, 0, QSize(400, 200));
    ASSERT_TRUE(picture);
    // Natural size is 15 twips to the pixel, here 600 × 300, whatever window size was asked for.
    EXPECT_EQ(picture->NaturalTwips(), QSize(40 * 15, 20 * 15));
}

TEST_F(PictureSourceTest, APicturePreparedAheadIsTakenAndAnUnreadableOneFailsAsIfRead) {
    Settings.AllImages = 1;
    Settings.ImagePath = TempPath(QStringLiteral("pictures"));
    Photo(QStringLiteral("pictures/a.png"), 40, 20);
    // The name alone gets this file listed, hence two slides below; its content fails only when
    // decoded.
    Bytes(QStringLiteral("pictures/b.png"), "not a picture");
    ShowContext show = Show();
    FilePictures pictures(show, Exiting);
    pictures.Load();
    ASSERT_TRUE(TakeWholeListing(pictures));
    ASSERT_EQ(Slides.ImageNames.size(), 2);
    pictures.Prepare(0, QSize(400, 200));
    pictures.Wait();
    const std::optional<Picture> ahead = TakePicture(pictures, 0, QSize(400, 200));
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->Pixels().pixelColor(0, 0), FourQuarters(40, 20).pixelColor(0, 0));
    pictures.Prepare(1, QSize(400, 200));
    // The failure of the prepared picture surfaces here, when it is taken, not from Prepare().
    EXPECT_THROW(TakePicture(pictures, 1, QSize(400, 200)), PlatformError);
}

TEST_F(PictureSourceTest, AShowFilesPicturesComeOutOneAtATimeAndASlideWithoutOneHasNone) {
    const QString first = Photo(QStringLiteral("a.png"), 40, 20);
    const QString second = Photo(QStringLiteral("b.png"), 30, 60);
    const QString show = WriteShow({{first, QString()}, {QString(), Bytes(QStringLiteral("s.wav"), "RIFF")}, {second, QString()}}, 1);
    // Emptied so that the three names checked below can only come from loading the show file.
    Slides = {};
    Positions = {};
    ShowContext context = Show();
    ShowFilePictures pictures(context, show, Exiting);
    pictures.Load();
    ASSERT_EQ(Slides.ImageNames.size(), 3);
    const std::optional<Picture> a = TakePicture(pictures, 0, QSize(400, 200));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->NaturalTwips(), QSize(40 * 15, 20 * 15));
    EXPECT_EQ(Unpadded(ReadFile(TempPictureFile())), ReadFile(first));
    // A slide with only a sound gives an empty result, not an exception, and still keeps its
    // index: the second picture is at 2.
    EXPECT_FALSE(TakePicture(pictures, 1, QSize(400, 200)));
    const std::optional<Picture> b = TakePicture(pictures, 2, QSize(400, 200));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->NaturalTwips(), QSize(30 * 15, 60 * 15));
    // The same temporary file now holds the second picture, so the first had to be compared before
    // this one was taken.
    EXPECT_EQ(Unpadded(ReadFile(TempPictureFile())), ReadFile(second));
}

}  // namespace

namespace {

class TemplateGoneTest : public PictureSourceTest {};

// The show's own listing, off its thread: a template that is gone shows its folder alone (not its
// subfolders), with the note on the first slide, and the place of its shuffle is the folder's.
TEST_F(TemplateGoneTest, TheShowListsTheFolderAloneWithTheNoteOnTheFirstSlide) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QDir().mkpath(TempPath(QStringLiteral("pictures/album")));
    ASSERT_TRUE(picture.save(TempPath(QStringLiteral("pictures/a.png"))));
    ASSERT_TRUE(picture.save(TempPath(QStringLiteral("pictures/album/b.png"))));
    Settings.AllImages = 0;
    Settings.ImagePath = TempPath(QStringLiteral("pictures"));
    // No such file is written, and AllImages = 0 asks for a template, which leads to the folder
    // instead.
    Settings.ImageListFile = QStringLiteral("trip.txt");
    ShowContext show = Show();
    FilePictures pictures(show, Exiting);
    pictures.Load();
    ASSERT_TRUE(TakeWholeListing(pictures));
    EXPECT_EQ(Slides.ImageNames, QStringList{TempPath(QStringLiteral("pictures/a.png"))});
    EXPECT_EQ(Slides.Comments[0], "Template not found: " + TempPath("pictures/trip.txt") + ". Showing the pictures of " +
                                      TempPath("pictures/"));
    EXPECT_EQ(pictures.ListKey(), "folder\n" + TempPath("pictures/"));
}

}  // namespace

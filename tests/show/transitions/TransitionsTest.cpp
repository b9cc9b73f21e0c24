// The transitions against a recording surface: the exact rectangles and their order.
#include "show/transitions/Transitions.h"

#include "picture/Picture.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// Steps each transition to its end against surfaces held in memory and compares the recorded
// rectangles, their order and the pauses with figures worked out by hand. A TransitionRun owns the
// surfaces, the pictures and the geometry, and lends them to the transition through Context().
// Run() then takes the steps one after another without waiting, while the surfaces write down each
// call. A test therefore sets sizes, picture and block count first, calls Context() next, and
// reads Paints, Log and Pauses after the run. The run has to outlive the context and the steps
// made from it.
struct Paint {
    // Held as an address, which is how the tests tell the picture from the blank one; it means
    // something only while the TransitionRun that owns both pictures is alive.
    const Picture* Of;
    QRect Destination, Source;
};

// Keeps two records of the same calls: Paints has the rectangles for checks of geometry, Log has
// the bare order of paints, refreshes and visibility changes. Neither is emptied by a new
// transition, so a test that reuses a run clears them or counts on from what is there.
class RecordingSurface : public DrawingSurface {
public:
    explicit RecordingSurface(QSize twips) : Size(twips) {}
    void PaintPicture(const Picture& picture, const QRect& destination, const QRect& source) override {
        Paints.push_back({&picture, destination, source});
        Log << QStringLiteral("paint");
    }
    void Refresh() override { Log << QStringLiteral("refresh"); }
    void SetVisible(bool visible) override {
        Visible = visible;
        Log << (visible ? QStringLiteral("show") : QStringLiteral("hide"));
    }
    int WidthTwips() const override { return Size.width(); }
    int HeightTwips() const override { return Size.height(); }

    QSize Size;
    // Starts hidden, so finding it true shows that a transition asked for it; a transition that
    // must hide the box is checked through the "hide" entry in Log as well.
    bool Visible = false;
    std::vector<Paint> Paints;
    QStringList Log;
};

// Makes a picture at 15 twips to the pixel, so 9600 x 7200 twips becomes 640 x 480 pixels. The
// division rounds down: 2000 twips gives 133 pixels, which measure 1995 twips again. Only
// multiples of 15 come back exactly. The lower limit of one pixel keeps the image from being null.
Picture PictureOfTwips(QSize twips) {
    QImage image(std::max(1, twips.width() / 15), std::max(1, twips.height() / 15), QImage::Format_RGB32);
    image.fill(Qt::red);
    Picture picture = Picture::FromImage(image, 15, 15);
    return picture;
}

// One transition run: a picture box, the window, the picture and a scripted pause.
struct TransitionRun {
    RecordingSurface Box{QSize(9600, 7200)};
    RecordingSurface Form{QSize(19200, 14400)};
    // As large as the box, so by default a cell has the same size in the picture and on the
    // surface; tests that need scaling or rounding change one of the two.
    Picture Image = PictureOfTwips(QSize(9600, 7200));
    // Stands for the black that slides paint. Its pixels are red like the other picture's, which
    // does no harm because the tests look at its address and not at its colour.
    Picture Blank = PictureOfTwips(QSize(960, 960));
    TransitionGeometry Geometry;
    qint16 Exiting = 0;
    std::vector<qint16> Pauses;
    // The fixed seed gives every new run the same random numbers, so two transitions can be
    // compared without chance making the difference.
    std::mt19937_64 Random{42};
    QString Label2;
    // Called after a step's pause has been recorded and before the next step, the moment at which
    // the show could change something between two steps.
    std::function<void()> OnPause;
    qint16 Blocks = 10;

    // Works out the block sizes from Image, Box.Size and Blocks as they are now, so changes to
    // these belong before the call. The context refers back to this object, also through the two
    // lambdas that capture it, so the run must not be moved or copied away while the context is in
    // use.
    TransitionContext Context() {
        Geometry.SetSource(Image.NaturalTwips(), Blocks);
        Geometry.SetTarget(QSize(Box.WidthTwips(), Box.HeightTwips()), Blocks);
        // Shifting by 11 leaves 53 of the 64 random bits, as many as a double holds exactly; times
        // 2 to the power -53 they give a number from 0 up to, but not including, 1. A draw of 1
        // would choose a block beyond the last.
        return TransitionContext{Box, Form, Image, Blank, Geometry, Blocks, Exiting,
                                 [this] { return double(Random() >> 11) * 0x1.0p-53; },
                                 [this](const QString& t) { Label2 = t; }};
    }
    // Runs a transition's steps to the end, recording the pause after each, as the show's timer
    // would wait it.
    void Run(TransitionSteps steps) {
        // A step without a value ends the run and adds no pause, yet it may itself have painted,
        // so there can be fewer pauses than drawing steps.
        while (const std::optional<qint16> d = steps.Step()) {
            Pauses.push_back(*d);
            if (OnPause) OnPause();
        }
    }
    // The strip numbers painted, from the destination rectangles.
    std::vector<int> HorizontalStrips() const {
        // Integer division turns an upper edge into a strip number counted from 1: with strips of
        // 720 twips, y = 2160 gives 2160 / 720 + 1 = 4. It relies on the block height of the
        // latest Context() call, and the extra pixel of overlap does not matter because only the
        // starting edge is used.
        std::vector<int> strips;
        for (const Paint& p : Box.Paints) strips.push_back(p.Destination.y() / Geometry.TargetBlockHeight + 1);
        return strips;
    }
    std::vector<int> VerticalStrips() const {
        std::vector<int> strips;
        for (const Paint& p : Box.Paints) strips.push_back(p.Destination.x() / Geometry.TargetBlockWidth + 1);
        return strips;
    }
};

// Both ends are included, and the count runs downwards when from is the larger: Sequence(3, 1) is
// 3, 2, 1. Equal ends give a single number.
std::vector<int> Sequence(int from, int to) {
    std::vector<int> s;
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) s.push_back(i);
    return s;
}

TEST(BlockTransitions, CellsOverlapTheirNeighboursByOnePixel) {
    TransitionRun run;
    TransitionContext c = run.Context();
    EXPECT_EQ(run.Geometry.TargetBlockWidth, 960);
    EXPECT_EQ(run.Geometry.TargetBlockHeight, 720);
    run.Run(DisplayBlock(c, 3, 4));
    ASSERT_EQ(run.Box.Paints.size(), 1u);
    // Column 3 and row 4 count from 1, so the corner is 2 x 960 and 3 x 720. The destination is 15
    // twips, one pixel, larger each way than the 960 x 720 cell, while the source below keeps the
    // plain cell size.
    EXPECT_EQ(run.Box.Paints[0].Destination, QRect(1920, 2160, 975, 735));
    EXPECT_EQ(run.Box.Paints[0].Source, QRect(1920, 2160, 960, 720));
    EXPECT_EQ(run.Box.Log, (QStringList{"paint", "refresh"}));
    EXPECT_EQ(run.Pauses, std::vector<qint16>{10});
}

TEST(BlockTransitions, SizesThatDoNotDivideAreFloored) {
    TransitionRun run;
    // Neither size divides by 10: 9617 gives blocks of 961 and 7209 gives 720, so the bare grid
    // would end at 9610 x 7200, short of the box. The pixel of overlap on the last cell reaches
    // 9625 x 7215 and covers the remainder.
    run.Box.Size = QSize(9617, 7209);
    run.Image = PictureOfTwips(QSize(4005, 3015));
    TransitionContext c = run.Context();
    EXPECT_EQ(run.Geometry.SourceBlockWidth, 400);
    EXPECT_EQ(run.Geometry.SourceBlockHeight, 301);
    EXPECT_EQ(run.Geometry.TargetBlockWidth, 961);
    EXPECT_EQ(run.Geometry.TargetBlockHeight, 720);
    run.Run(DisplayBlock(c, 10, 10));
    EXPECT_EQ(run.Box.Paints[0].Destination, QRect(8649, 6480, 976, 735));  // ends at 9625 × 7215: the grid
    EXPECT_EQ(run.Box.Paints[0].Source, QRect(3600, 2709, 400, 301));
    // A strip is cut into blocks in one direction only. Across its length it takes the full 9617
    // and 4005 twips, not ten rounded blocks, so nothing is lost at its end.
    run.Run(DisplayCurtain(c, 0, 1, 0));
    EXPECT_EQ(run.Box.Paints[1].Destination, QRect(0, 0, 9617 + 15, 735));
    EXPECT_EQ(run.Box.Paints[1].Source, QRect(0, 0, 4005, 301));
    EXPECT_EQ(run.Pauses, (std::vector<qint16>{10, 1}));
}

// At 15 twips to the pixel these sizes pass 32767, the most a qint16 can hold: 3840 pixels are
// 57600 twips and 6000 pixels are 90000. The geometry needs wider numbers, although block counts
// and pauses are qint16.
TEST(BlockTransitions, FourKScreensKeepTheirGeometry) {
    TransitionGeometry g;
    g.SetTarget(QSize(3840 * 15, 2160 * 15), 10);
    g.SetSource(QSize(6000 * 15, 4000 * 15), 10);
    EXPECT_EQ(g.TargetWidth, 57600);
    EXPECT_EQ(g.TargetBlockWidth, 5760);
    EXPECT_EQ(g.SourceWidth, 90000);
    EXPECT_EQ(g.SourceBlockHeight, 6000);
}

// Runs with an even and an odd number of strips. With 11 the sizes also do not divide (7200 / 11
// gives 654), and the strip numbers still come out right because each edge is a whole multiple of
// the rounded size.
TEST(BlockTransitions, CurtainOrders) {
    for (const qint16 blocks : {qint16(10), qint16(11)}) {
        TransitionRun down;
        down.Blocks = blocks;
        TransitionContext c = down.Context();
        down.Run(NormalCurtainPaint(c, 0, 0));
        EXPECT_EQ(down.HorizontalStrips(), Sequence(1, blocks));
        EXPECT_TRUE(down.Box.Visible);
        for (const Paint& p : down.Box.Paints) EXPECT_EQ(p.Destination.x(), 0);

        TransitionRun left;
        left.Blocks = blocks;
        TransitionContext l = left.Context();
        left.Run(NormalCurtainPaint(l, -1, -1));
        EXPECT_EQ(left.VerticalStrips(), Sequence(blocks, 1));
        EXPECT_EQ(left.Pauses, std::vector<qint16>(blocks, 1));
    }
}

// Strips come in pairs from the outside inwards. With 10 the last pair is 5 and 6; with 11 the
// middle strip 6 has no partner and must be drawn once, not twice.
TEST(BlockTransitions, DeluxeCurtainFromBothEdges) {
    TransitionRun even;
    TransitionContext c = even.Context();
    even.Run(DeluxeCurtainPaint(c, 0));
    EXPECT_EQ(even.HorizontalStrips(), (std::vector<int>{1, 10, 2, 9, 3, 8, 4, 7, 5, 6}));
    TransitionRun odd;
    odd.Blocks = 11;
    TransitionContext o = odd.Context();
    odd.Run(DeluxeCurtainPaint(o, -1));
    EXPECT_EQ(odd.VerticalStrips(), (std::vector<int>{1, 11, 2, 10, 3, 9, 4, 8, 5, 7, 6}));
}

TEST(BlockTransitions, RandomOrdersDrawEachCellAndStripOnce) {
    for (const qint16 blocks : {qint16(10), qint16(50)}) {
        TransitionRun run;
        run.Blocks = blocks;
        TransitionContext c = run.Context();
        run.Run(RandomBlockPaint(c));
        std::set<std::pair<int, int>> cells;
        for (const Paint& p : run.Box.Paints) cells.insert({p.Source.x(), p.Source.y()});
        // The two counts work together: as many paints as cells, and as many different source
        // corners as paints, leave room for neither a repeated nor a forgotten cell.
        EXPECT_EQ(run.Box.Paints.size(), size_t(blocks * blocks));
        EXPECT_EQ(cells.size(), size_t(blocks * blocks));
        EXPECT_EQ(run.Pauses.size(), size_t(blocks * blocks));
    }
    TransitionRun strips;
    TransitionContext c = strips.Context();
    strips.Run(RandomCurtainPaint(c, 0));
    std::vector<int> order = strips.HorizontalStrips();
    // Sorting removes the random order, so equality with 1 to 10 means that each strip was drawn
    // exactly once.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, Sequence(1, 10));
}

TEST(BlockTransitions, RandomCellsByRejectionWithXDrawnBeforeY) {
    TransitionRun run;
    run.Blocks = 10;
    TransitionContext c = run.Context();
    // Scripted draws: (1,1), then (1,1) again (rejected), then (3,2); afterwards, a seeded generator.
    std::vector<double> draws{0.0, 0.05, 0.09, 0.0, 0.25, 0.15};
    size_t next = 0;
    std::mt19937_64 rest(1);
    // A draw r picks block int(r x 10) + 1, so 0.25 and 0.15 give column 3 and row 2; drawn in the
    // other order they would give column 2 and row 3. The seeded generator takes over when the
    // script runs out, since the remaining cells need many more draws. The lambda refers to local
    // variables, which must last until the run is over.
    c.Rnd = [&] { return next < draws.size() ? draws[next++] : double(rest() >> 11) * 0x1.0p-53; };
    run.Run(RandomBlockPaint(c));
    ASSERT_GE(run.Box.Paints.size(), 2u);
    EXPECT_EQ(run.Box.Paints[0].Source.topLeft(), QPoint(0, 0));
    EXPECT_EQ(run.Box.Paints[1].Source.topLeft(), QPoint(2 * 960, 1 * 720));
}

TEST(BlockTransitions, NothingIsDrawnOnceTheShowIsExiting) {
    TransitionRun run;
    TransitionContext c = run.Context();
    // Sets the flag after the third pause, while the transition is still under way. The next step
    // has to notice it before painting, which is why both counts stay at 3 to the end of the test,
    // also for transitions begun afterwards.
    run.OnPause = [&] {
        if (run.Pauses.size() == 3) run.Exiting = -1;
    };
    run.Run(RandomBlockPaint(c));
    EXPECT_EQ(run.Box.Paints.size(), 3u);
    EXPECT_EQ(run.Pauses.size(), 3u);
    run.Run(DisplayBlock(c, 1, 1));
    run.Run(DisplayCurtain(c, 0, 1, 0));
    EXPECT_EQ(run.Box.Paints.size(), 3u);
    EXPECT_EQ(run.Pauses.size(), 3u);
    // The plus sign turns each lambda into a plain function pointer. Without it the three would
    // have three different types and could not share one list; it works only for lambdas that
    // capture nothing, so the context comes in as a parameter.
    for (auto transition : {+[](TransitionContext& x) { return NormalCurtainPaint(x, 0, 0); },
                            +[](TransitionContext& x) { return DeluxeCurtainPaint(x, 0); },
                            +[](TransitionContext& x) { return RandomCurtainPaint(x, -1); }}) {
        run.Run(transition(c));
        EXPECT_EQ(run.Box.Paints.size(), 3u);
    }
}

TEST(BlockTransitions, NormalDisplayDrawsTheWholePictureIntoTheWholeBox) {
    TransitionRun run;
    run.Box.Size = QSize(15360, 11520);
    TransitionContext c = run.Context();
    // Draws at once and returns no steps to run, hence no pauses. The destination is exactly the
    // box, without the pixel of overlap that cells and strips have.
    NormalDisplay(c);
    ASSERT_EQ(run.Box.Paints.size(), 1u);
    EXPECT_EQ(run.Box.Paints[0].Destination, QRect(0, 0, 15360, 11520));
    EXPECT_EQ(run.Box.Paints[0].Source, QRect(0, 0, 9600, 7200));
    EXPECT_EQ(run.Box.Log, (QStringList{"show", "paint", "refresh"}));
    EXPECT_TRUE(run.Pauses.empty());
}

// The heights of the picture bands a vertical slide draws, in order.
std::vector<int> BandHeights(const TransitionRun& run) {
    // The window receives black paints between the bands, so the picture's address is used to pick
    // out the bands.
    std::vector<int> heights;
    for (const Paint& p : run.Form.Paints)
        if (p.Of == &run.Image) heights.push_back(p.Destination.height());
    return heights;
}

TEST(SlideTransitions, BandsGrowByAHundredThenTakeThePicturesHeight) {
    TransitionRun run;
    run.Image = PictureOfTwips(QSize(3000, 450));
    run.Box.Size = QSize(3000, 450);
    TransitionContext c = run.Context();
    run.Run(SlideBottom2Center(c));
    const std::vector<int> heights = BandHeights(run);
    ASSERT_GE(heights.size(), 6u);
    // The band grows 100, 200, 300, 400 and then stops at the picture's 450 instead of going on to
    // 500; it keeps that height while the slide moves on.
    EXPECT_EQ(std::vector<int>(heights.begin(), heights.begin() + 6), (std::vector<int>{100, 200, 300, 400, 450, 450}));
    EXPECT_FALSE(run.Box.Visible);
    EXPECT_EQ(run.Box.Log.first(), "hide");
    for (const qint16 pause : run.Pauses) EXPECT_EQ(pause, 5);
    // Black follows under every band, from 90 twips above its lower edge to the window's bottom.
    const Paint& band = run.Form.Paints[0];
    const Paint& black = run.Form.Paints[1];
    EXPECT_EQ(black.Of, &run.Blank);
    // QRect::bottom() is y + height - 1, so 1 is added to get the true lower edge before going 90
    // twips up. The height is whatever remains from there to 14400.
    EXPECT_EQ(black.Destination, QRect(band.Destination.x(), band.Destination.bottom() + 1 - 90, 3000,
                                       14400 - (band.Destination.bottom() + 1 - 90)));
}

TEST(SlideTransitions, EachSlideEndsNearTheMiddleOnItsOwnSide) {
    const QSize picture(3000, 2000);
    const QSize form(19200, 14400);
    // For this picture the middle is at x = 8100 and y = 6200. Slides move 100 twips at a time and
    // need not land there exactly, so each is allowed to stop less than 100 away, on the side its
    // own test below names.
    const double middleX = (form.width() - picture.width()) / 2.0, middleY = (form.height() - picture.height()) / 2.0;
    struct Case {
        const char* Name;
        TransitionSteps (*Slide)(TransitionContext&);
        qint16 Pause;
    };
    for (const Case& s : {Case{"bottom", SlideBottom2Center, 5}, Case{"top", SlideTop2Center, 5},
                          Case{"left", SlideLeft2Center, 2}, Case{"right", SlideRight2Center, 2}}) {
        TransitionRun run;
        run.Image = PictureOfTwips(picture);
        run.Box.Size = picture;
        TransitionContext c = run.Context();
        run.Run(s.Slide(c));
        // Stays null if the slide painted nothing on the window, which the assertion after the
        // loop catches before the positions are compared.
        QRect last;
        for (const Paint& p : run.Form.Paints)
            if (p.Of == &run.Image) last = p.Destination;
        ASSERT_FALSE(last.isNull()) << s.Name;
        const std::string name = s.Name;
        if (name == "bottom") {
            EXPECT_GE(last.y(), middleY);
            EXPECT_LT(last.y(), middleY + 100);
        } else if (name == "top") {
            EXPECT_LE(last.y(), middleY);
            EXPECT_GT(last.y(), middleY - 100);
        } else if (name == "left") {
            EXPECT_LE(last.x(), middleX);
            EXPECT_GT(last.x(), middleX - 100);
        } else {
            EXPECT_GE(last.x(), middleX);
            EXPECT_LT(last.x(), middleX + 100);
        }
        // The picture itself measures only 1995 twips in height after rounding to pixels, so a
        // last band of 2000 takes its size from the box.
        EXPECT_EQ(last.size(), picture) << s.Name;
        for (const qint16 pause : run.Pauses) EXPECT_EQ(pause, s.Pause) << s.Name;
    }
}

TEST(SlideTransitions, TopSlideReportsItsProgressInLabel2) {
    TransitionRun run;
    run.Image = PictureOfTwips(QSize(3000, 2000));
    run.Box.Size = QSize(3000, 2000);
    TransitionContext c = run.Context();
    run.Run(SlideTop2Center(c));
    // The text begins with the window's height and the box's height. What follows changes with the
    // slide's progress and is left open here; Label2 holds the last text reported.
    EXPECT_TRUE(run.Label2.startsWith("14400,2000,")) << run.Label2.toStdString();
}

TEST(SlideTransitions, PictureThatDoesNotFitIsShownWhole) {
    TransitionRun run;
    // It rounds to 19995 twips, still more than the window's 19200. The box keeps its default
    // size, which would fit, so the picture's own width decides. The vertical slides give way too,
    // although the height of 2000 has plenty of room.
    run.Image = PictureOfTwips(QSize(20000, 2000));  // wider than the window
    TransitionContext c = run.Context();
    for (auto slide : {SlideBottom2Center, SlideTop2Center, SlideLeft2Center, SlideRight2Center}) {
        run.Box.Paints.clear();
        run.Form.Paints.clear();
        run.Run(slide(c));
        EXPECT_EQ(run.Box.Paints.size(), 1u);
        EXPECT_TRUE(run.Form.Paints.empty());
        EXPECT_TRUE(run.Box.Visible);
    }
}

// A picture of exactly the window's height leaves a distance of 0 to slide through, and one of its
// width likewise for the sideways slide. Both must then fall back to one whole drawing in the box.
TEST(SlideTransitions, PictureAsTallAsTheWindowIsShownWholeRatherThanNotAtAll) {
    TransitionRun run;
    run.Image = PictureOfTwips(QSize(3000, 14400));
    run.Box.Size = QSize(3000, 14400);
    TransitionContext c = run.Context();
    run.Run(SlideTop2Center(c));
    EXPECT_EQ(run.Box.Paints.size(), 1u);
    EXPECT_TRUE(run.Box.Visible);
    run.Image = PictureOfTwips(QSize(19200, 3000));
    run.Box.Size = QSize(19200, 3000);
    run.Box.Paints.clear();
    run.Run(SlideLeft2Center(c));
    EXPECT_EQ(run.Box.Paints.size(), 1u);
}

TEST(TransitionTable, NamesAreComparedExactly) {
    struct Case {
        const char* Name;
        // "h" or "v" with the number of the first strip painted, "whole" for a single paint in the
        // box, or "form" for anything painted on the window.
        const char* Expect;  // what the recording shows
    };
    for (const Case& t : {Case{"Top To Bottom", "h1"}, Case{"Bottom To Top", "h10"}, Case{"Left To Right", "v1"},
                          Case{"Right To Left", "v10"}, Case{"Top/Bottom To Center", "h1"},
                          Case{"Left/Right To Center", "v1"}, Case{"Normal", "whole"}, Case{"random blocks", "whole"},
                          Case{"Swirl", "whole"}, Case{"", "whole"}, Case{"Random", "whole"},
                          Case{"Slide Top To Center", "form"}, Case{"Slide Left To Center", "form"},
                          Case{"Slide Bottom To Center", "form"}, Case{"Slide Right To Center", "form"}}) {
        TransitionRun run;
        run.Image = PictureOfTwips(QSize(9600, 7200));
        TransitionContext c = run.Context();
        run.Run(RunTransition(QString::fromLatin1(t.Name), c));
        QString got;
        if (!run.Form.Paints.empty()) {
            got = "form";
        } else if (run.Box.Paints.size() == 1) {
            got = "whole";
        } else if (run.Box.Paints[0].Destination.x() == 0 && run.Box.Paints[0].Destination.width() > 9600) {
            // A vertical strip can start at x = 0 as well, so the width decides: a horizontal
            // strip is 9615 twips wide, a vertical one 975.
            got = QStringLiteral("h%1").arg(run.HorizontalStrips()[0]);
        } else {
            got = QStringLiteral("v%1").arg(run.VerticalStrips()[0]);
        }
        EXPECT_EQ(got, t.Expect) << t.Name;
    }
    for (const char* random : {"Random Blocks", "Random Horizontal", "Random Vertical"}) {
        TransitionRun run;
        TransitionContext c = run.Context();
        run.Run(RunTransition(QLatin1String(random), c));
        EXPECT_GE(run.Box.Paints.size(), 10u) << random;
    }
}

// Every name of the list has its own row: each named transition, from the same random numbers,
// draws a sequence of rectangles of its own, and Normal draws the picture once, whole.
TEST(TransitionTable, EachNameRunsItsOwnTransition) {
    using Brindlewick::DissolveNameList;
    // One sequence for each name, in the list's order; the bool is true for a paint on the window,
    // so equal rectangles on different surfaces still count as different.
    std::vector<std::vector<std::pair<bool, QRect>>> drawn;
    for (size_t i = 0; i < DissolveNameList.size(); ++i) {
        const QString name = QLatin1String(DissolveNameList[i]);
        // The sequences are looked up by DissolveKind below, so a name's place in the list must be
        // the value of its kind; the test stops here if they drift apart.
        ASSERT_EQ(FindTransition(name), Brindlewick::DissolveKind(i)) << DissolveNameList[i];
        TransitionRun run;
        run.Image = PictureOfTwips(QSize(4800, 3600));
        TransitionContext c = run.Context();
        run.Run(RunTransition(name, c));
        std::vector<std::pair<bool, QRect>> sequence;
        for (const Paint& p : run.Box.Paints) sequence.emplace_back(false, p.Destination);
        for (const Paint& p : run.Form.Paints) sequence.emplace_back(true, p.Destination);
        drawn.push_back(sequence);
    }
    const size_t normal = size_t(Brindlewick::DissolveKind::Normal);
    EXPECT_EQ(drawn[normal].size(), 1u);
    EXPECT_EQ(drawn[size_t(Brindlewick::DissolveKind::Random)], drawn[normal]);
    // Compares each pair once, from Normal onwards. Random draws the same as Normal, so it has to
    // stand before Normal in the list or this loop would fail.
    for (size_t i = normal; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_NE(drawn[i], drawn[j]) << DissolveNameList[i] << " draws as " << DissolveNameList[j];
}

// What the show asks of a transition before it draws, from the table's columns: whether it draws
// whole at once (nothing of Picture1 need be kept), whether it is a slide (never stretched), and
// whether it draws on the window for a picture that fits with room, fits with a twip of room, or
// does not fit. A name of no transition has the facts of Normal, which is what it draws as.
TEST(TransitionTable, EachTransitionsFacts) {
    struct Case {
        const char* Name;
        bool Whole, Slide, OnWindowWithRoom, OnWindowTallTight, OnWindowWideTight;
    };
    // The tall and the wide picture leave 2 twips in one direction, 1 on each side; the large one
    // is a single twip wider than the window. One twip of room is too little for the top slide in
    // height and for the left slide in width, but enough for their opposites.
    const QSize form(9600, 7200), small(4800, 3600), tall(4800, 7198), wide(9598, 3600), large(9601, 3600);
    for (const Case& t : {Case{"Random", true, false, false, false, false},
                          Case{"Normal", true, false, false, false, false},
                          Case{"Random Blocks", false, false, false, false, false},
                          Case{"Top To Bottom", false, false, false, false, false},
                          Case{"Left/Right To Center", false, false, false, false, false},
                          Case{"Random Vertical", false, false, false, false, false},
                          Case{"Slide Bottom To Center", false, true, true, true, true},
                          Case{"Slide Top To Center", false, true, true, false, true},
                          Case{"Slide Right To Center", false, true, true, true, true},
                          Case{"Slide Left To Center", false, true, true, true, false},
                          Case{"Slide Sideways", true, false, false, false, false},
                          Case{"slide top to center", true, false, false, false, false},
                          Case{"", true, false, false, false, false}}) {
        const QString name = QLatin1String(t.Name);
        EXPECT_EQ(DrawsWholeAtOnce(name), t.Whole) << t.Name;
        EXPECT_EQ(IsSlide(name), t.Slide) << t.Name;
        EXPECT_EQ(SlidesOnTheWindow(name, small, form), t.OnWindowWithRoom) << t.Name;
        EXPECT_EQ(SlidesOnTheWindow(name, tall, form), t.OnWindowTallTight) << t.Name;
        EXPECT_EQ(SlidesOnTheWindow(name, wide, form), t.OnWindowWideTight) << t.Name;
        EXPECT_FALSE(SlidesOnTheWindow(name, large, form)) << t.Name;
    }
}

// Each step of every transition reaches the screen in one refresh, after all it paints: a step is
// never seen half drawn, whatever the surface does with a refresh.
TEST(TransitionTable, EachStepReachesTheScreenInOneRefreshAfterItsPaints) {
    for (const char* name : Brindlewick::DissolveNameList) {
        TransitionRun run;
        run.Image = PictureOfTwips(QSize(4800, 3600));
        run.Box.Size = QSize(4800, 3600);
        TransitionContext c = run.Context();
        // Stepped by hand instead of through Run(), because the logs have to be examined between
        // one step and the next.
        TransitionSteps steps = RunTransition(QLatin1String(name), c);
        int drawn = 0;
        // The step that returns no value is examined like the others before the loop ends, since
        // it too may have painted.
        for (bool more = true; more;) {
            const qsizetype boxBefore = run.Box.Log.size(), formBefore = run.Form.Log.size();
            more = steps.Step().has_value();
            const QStringList step = run.Box.Log.mid(boxBefore) + run.Form.Log.mid(formBefore);
            const qsizetype paints = step.count(QStringLiteral("paint")), refreshes = step.count(QStringLiteral("refresh"));
            if (paints == 0) {
                EXPECT_EQ(refreshes, 0) << name;
                continue;
            }
            ++drawn;
            EXPECT_EQ(refreshes, 1) << name << ", step " << drawn;
            const QStringList onBox = run.Box.Log.mid(boxBefore), onForm = run.Form.Log.mid(formBefore);
            EXPECT_FALSE(onBox.contains(QStringLiteral("paint")) && onForm.contains(QStringLiteral("paint")))
                << name << ", step " << drawn << " paints on both surfaces";
            // With exactly one refresh in the step, finding it last on the painted surface means
            // that no paint came after it.
            const QStringList& painted = onBox.contains(QStringLiteral("paint")) ? onBox : onForm;
            EXPECT_EQ(painted.last(), QStringLiteral("refresh")) << name << ", step " << drawn;
        }
        // Without this, a transition that painted nothing would pass all the checks above.
        EXPECT_GT(drawn, 0) << name;
    }
}

}  // namespace


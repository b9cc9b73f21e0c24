// Random order without repeats: every slide once a round, no slide twice across the seam of two
// rounds, the place kept from one show to the next and only for the same list; and the history
// the show goes back through. Lists of any length: 70 000 slides, beyond a 16-bit index.
#include "show/Shuffle.h"

#include "TestSupport.h"
#include "core/NameList.h"
#include "show/Sequencing.h"
#include "show/ShuffleStore.h"
#include "show/SlideOrder.h"

#include <QDir>
#include <QFile>

#include <random>
#include <set>

namespace {

std::function<double()> Seeded(quint64 seed) {
    auto generator = std::make_shared<std::mt19937_64>(seed);
    return [generator] { return double((*generator)() >> 11) * 0x1.0p-53; };
}

NameList Pictures(int count, const char* folder = "/photos/") {
    NameList names;
    for (int i = 0; i < count; ++i) names.Append(QLatin1String(folder), QByteArray("IMG_") + QByteArray::number(i) + ".jpg");
    return names;
}

TEST(ShuffleTest, EveryPictureOnceARoundAndNoRoundBeginsWithTheLastOneShown) {
    for (const quint32 count : {1u, 2u, 3u, 7u, 300u, 70000u}) {
        Shuffle shuffle(count, Seeded(count));
        const int rounds = count > 1000 ? 3 : count == 2 ? 500 : 50;
        qint64 last = -1;
        std::set<std::vector<quint32>> orders;
        for (int round = 0; round < rounds; ++round) {
            std::vector<quint32> shown;
            for (quint32 i = 0; i < count; ++i) shown.push_back(shuffle.Next());
            if (count > 1) {
                ASSERT_NE(qint64(shown.front()), last) << count << " slides, round " << round;
            }
            last = shown.back();
            orders.insert(shown);
            std::sort(shown.begin(), shown.end());
            for (quint32 i = 0; i < count; ++i) ASSERT_EQ(shown[i], i) << count << " slides, round " << round;
        }
        // Each round is an order of its own (three slides have six, seven many more).
        if (count >= 3) {
            EXPECT_GT(orders.size(), std::min<size_t>(size_t(rounds) / 2, 5)) << count;
        }
    }
}

TEST(ShuffleTest, TwoSlidesAlternateAndAPlaceGoesOnAsTheShuffleWould) {
    Shuffle two(2, Seeded(1));
    quint32 previous = two.Next();
    for (int i = 0; i < 200; ++i) {
        const quint32 next = two.Next();
        ASSERT_NE(next, previous);
        previous = next;
    }
    // Going on from a place, with the same draws after it, gives the same slides.
    Shuffle first(300, Seeded(9));
    for (int i = 0; i < 420; ++i) first.Next();
    const Shuffle::Place place = first.Where();
    EXPECT_EQ(place.Shown, 120u);
    EXPECT_GE(place.Before, 0);
    // The rest of the round is the same whatever draws come later; they make only the next round.
    Shuffle again(place, Seeded(77));
    quint32 last = 0;
    for (int i = 0; i < 180; ++i) ASSERT_EQ(again.Next(), last = first.Next()) << i;
    EXPECT_NE(again.Next(), last);
}

TEST(ShuffleTest, SeventyThousandSlidesInOrderAndShuffledReachBeyondSixteenBits) {
    SlideOrder inOrder(false, {}, nullptr);
    inOrder.Listed(QString(), Pictures(70000));
    for (qint32 i = 0; i < 70000; ++i) ASSERT_EQ(inOrder.Next(70000), i);
    EXPECT_EQ(inOrder.Next(70000), 0);
    EXPECT_EQ(Sequencing::NextSlide(70000, 69999, false, {}), 0);
    EXPECT_EQ(Sequencing::NextSlide(70000, 40000, false, {}), 40001);
    EXPECT_EQ(Sequencing::NextSlide(70000, 0, true, [] { return 0.99999; }), 69999);

    SlideOrder shuffled(true, Seeded(4), nullptr);
    shuffled.Listed(QString(), Pictures(70000));
    std::vector<bool> seen(70000);
    for (int i = 0; i < 70000; ++i) {
        const qint32 slide = shuffled.Next(70000);
        ASSERT_GE(slide, 0);
        ASSERT_LT(slide, 70000);
        ASSERT_FALSE(seen[size_t(slide)]) << slide;
        seen[size_t(slide)] = true;
    }
    // The names come back whole from the compact table, the last one too.
    const NameList names = Pictures(70000);
    EXPECT_EQ(names[69999], "/photos/IMG_69999.jpg");
    EXPECT_EQ(names.value(70000), "");
}

TEST(ShuffleTest, TheHistoryGoesBackAHundredSlidesAndForwardAgain) {
    SlideOrder order(true, Seeded(2), nullptr);
    order.Listed(QString(), Pictures(500));
    EXPECT_EQ(order.Current(), -1);
    EXPECT_FALSE(order.StepBack());
    std::vector<qint32> shown;
    for (int i = 0; i < 150; ++i) shown.push_back(order.Next(500));
    EXPECT_EQ(order.History().size(), 100u);
    // Back through the last hundred, one slide a step, then no further.
    for (int i = 1; i < 100; ++i) {
        ASSERT_TRUE(order.StepBack()) << i;
        ASSERT_EQ(order.Upcoming(500), shown[size_t(149 - i)]) << i;
        ASSERT_EQ(order.Next(500), shown[size_t(149 - i)]) << i;
        ASSERT_EQ(order.Current(), shown[size_t(149 - i)]) << i;
    }
    EXPECT_FALSE(order.StepBack());
    EXPECT_EQ(order.Current(), shown[50]);
    // Forward again through the same slides, and the shuffle goes on where it was.
    EXPECT_EQ(order.Upcoming(500), shown[51]);
    for (int i = 51; i < 150; ++i) ASSERT_EQ(order.Next(500), shown[size_t(i)]);
    const std::set<qint32> before(shown.begin(), shown.end());
    for (int i = 0; i < 350; ++i) ASSERT_EQ(before.count(order.Next(500)), 0u) << "repeated within the round";
    // Two steps back before the next slide: two slides back. In list order the history works the same way.
    SlideOrder inOrder(false, {}, nullptr);
    for (int i = 0; i < 5; ++i) inOrder.Next(3);
    EXPECT_EQ(inOrder.Current(), 1);
    EXPECT_TRUE(inOrder.StepBack());
    EXPECT_TRUE(inOrder.StepBack());
    EXPECT_EQ(inOrder.Current(), 1);
    EXPECT_EQ(inOrder.Next(3), 2);
    EXPECT_EQ(inOrder.Next(3), 0);
    EXPECT_EQ(inOrder.Next(3), 1);
    EXPECT_EQ(inOrder.Next(3), 2);
}

class ShuffleStoreTest : public IsolatedTest {
protected:
    QString Folder() const { return TempPath(QStringLiteral("state/Glimmerhaven")); }
};

TEST_F(ShuffleStoreTest, ANextShowGoesOnWhereTheLastOneStoppedForTheSameListOnly) {
    const NameList photos = Pictures(300);
    std::set<qint32> shown;
    {
        ShuffleStore store(Folder());
        SlideOrder order(true, Seeded(5), &store);
        order.Listed(QStringLiteral("folder\n/photos/"), photos);
        for (int i = 0; i < 120; ++i) shown.insert(order.Next(300));
        order.Flush();
    }
    // One small file, written whole: no temporary file beside it.
    const QStringList files = QDir(Folder()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
    EXPECT_LT(QFileInfo(Folder() + "/" + files[0]).size(), 300);
    {
        // The next show (a new generator) finishes the round: the 180 not yet shown.
        ShuffleStore store(Folder());
        SlideOrder order(true, Seeded(6), &store);
        order.Listed(QStringLiteral("folder\n/photos/"), photos);
        for (int i = 0; i < 180; ++i) ASSERT_TRUE(shown.insert(order.Next(300)).second) << i;
        EXPECT_EQ(shown.size(), 300u);
    }
    // A folder that changed (one picture more) starts afresh; so does another folder.
    for (const auto& [key, list] : {std::pair{QStringLiteral("folder\n/photos/"), Pictures(301)},
                                    std::pair{QStringLiteral("folder\n/other/"), Pictures(300)}}) {
        ShuffleStore store(Folder());
        SlideOrder order(true, Seeded(7), &store);
        order.Listed(key, list);
        order.Next(qint32(list.size()));
        order.Flush();
        const std::optional<Shuffle::Place> kept = store.Read(key, SlideOrder::ListHash(list));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->Shown, 1u);
        EXPECT_EQ(kept->Count, quint32(list.size()));
    }
}

TEST_F(ShuffleStoreTest, ADamagedOrForeignPlaceIsNotTakenUp) {
    const QByteArray hash = SlideOrder::ListHash(Pictures(10));
    const Shuffle::Place place{10, 1234567890123ull, 4, 7};
    ASSERT_EQ(ShuffleStore::Parse(ShuffleStore::Text(hash, place), hash), place);
    const QByteArray good = ShuffleStore::Text(hash, place);
    const QByteArray cases[] = {
        good.left(good.size() - 3),                                 // cut short
        QByteArray(good).replace("shown=4", "shown=11"),            // beyond the list
        QByteArray(good).replace("before=7", "before=10"),          // beyond the list
        QByteArray(good).replace("seed=", "seed=x"),                // not a number
        QByteArray(good).replace("Glimmerhaven shuffle 1", "Glimmerhaven shuffle 9"),
        QByteArray(),
    };
    for (const QByteArray& text : cases) EXPECT_FALSE(ShuffleStore::Parse(text, hash)) << text.toStdString();
    EXPECT_FALSE(ShuffleStore::Parse(good, SlideOrder::ListHash(Pictures(11))));
    // On disk: a damaged file starts the shuffle afresh.
    ShuffleStore store(Folder());
    QDir().mkpath(Folder());
    WriteFile(store.FileFor("key"), good.left(20));
    EXPECT_FALSE(store.Read("key", hash));
    store.Write("key", hash, place);
    store.Flush();
    EXPECT_EQ(store.Read("key", hash), place);
}

TEST_F(ShuffleStoreTest, APlaceThatCannotBeKeptCostsNothingButTheContinuation) {
    WriteFile(TempPath("state/Glimmerhaven"), "a file where the folder should be");
    ShuffleStore store(Folder());
    SlideOrder order(true, Seeded(8), &store);
    order.Listed(QStringLiteral("key"), Pictures(5));
    std::set<qint32> shown;
    for (int i = 0; i < 5; ++i) shown.insert(order.Next(5));
    order.Flush();
    EXPECT_EQ(shown.size(), 5u);
}

}  // namespace

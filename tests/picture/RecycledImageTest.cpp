// Decoded pictures' pixels kept for the next picture once no image uses them.
#include "picture/RecycledImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// How many of the pages wholly inside bytes [from, to) of image's pixels are resident.
std::size_t ResidentPages(const QImage& image, std::size_t from, std::size_t to) {
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(image.constBits());
    const std::uintptr_t begin = (start + from + page - 1) / page * page, end = (start + to) / page * page;
    if (end <= begin) return 0;
    std::vector<unsigned char> resident((end - begin) / page);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0) return std::size_t(-1);
    return std::size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

constexpr std::size_t HugePage = std::size_t(2) << 20;

std::size_t Bytes(QSize size) { return std::size_t(size.width()) * std::size_t(size.height()) * 4; }

TEST(RecycledImage, PixelsOfAReleasedPictureGoToTheNextOneOfNoLargerSize) {
    QImage first = RecycledImage(QSize(1000, 700));
    ASSERT_FALSE(first.isNull());
    ASSERT_EQ(first.format(), QImage::Format_RGB32);
    ASSERT_EQ(first.bytesPerLine(), 4000);
    const uchar* pixels = first.constBits();
    first = QImage();
    EXPECT_GE(RecycledImageBytes(), std::size_t(1000 * 700 * 4));

    // A smaller picture (as a box of another shape) takes the same pixels.
    QImage second = RecycledImage(QSize(640, 480));
    EXPECT_EQ(second.constBits(), pixels);
    EXPECT_EQ(second.size(), QSize(640, 480));
    EXPECT_EQ(RecycledImageBytes(), 0u);
    // While it is in use, another picture gets pixels of its own.
    QImage third = RecycledImage(QSize(640, 480));
    EXPECT_NE(third.constBits(), pixels);

    // A copy keeps the pixels in use after the picture it came from is gone, and they stay as drawn.
    second.fill(qRgb(10, 20, 30));
    QImage copy = second;
    second = QImage();
    third = QImage();
    const std::size_t keptWhileCopied = RecycledImageBytes();
    EXPECT_EQ(copy.constBits(), pixels);
    EXPECT_EQ(copy.pixel(639, 479), qRgb(10, 20, 30));
    // Let go on another thread (as the preloader's pictures are), it is kept all the same.
    std::thread([moved = std::move(copy)]() mutable { moved = QImage(); }).join();
    EXPECT_GE(RecycledImageBytes(), keptWhileCopied);
    EXPECT_EQ(RecycledImage(QSize(1000, 700)).constBits(), pixels);
}

TEST(RecycledImage, OnlyTheLargestIsKeptAndSmallPicturesAreNot) {
    // Larger than whatever an earlier picture left: what was kept is let go first, never held
    // beside the new one.
    const std::size_t before = RecycledImageBytes();
    const int rows = int((std::max<std::size_t>(before, std::size_t(8) << 20) + (std::size_t(4) << 20)) / 8000);
    const std::size_t largeBytes = std::size_t(rows) * 8000;
    QImage large = RecycledImage(QSize(2000, rows));
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(RecycledImageBytes(), 0u);
    QImage small = RecycledImage(QSize(1000, 300));
    large = QImage();
    small = QImage();
    EXPECT_EQ(RecycledImageBytes(), largeBytes);
    // An icon is an ordinary image and touches nothing kept.
    QImage icon = RecycledImage(QSize(32, 32));
    ASSERT_FALSE(icon.isNull());
    icon = QImage();
    EXPECT_EQ(RecycledImageBytes(), largeBytes);
}

TEST(RecycledImage, WithRoomForTheLargestPictureTheBufferIsMadeOnceForEveryPictureUpToIt) {
    // Larger than whatever an earlier test left kept, so that a buffer is made here.
    const int rows = int(std::max<std::size_t>(RecycledImageBytes(), std::size_t(8) << 20) / 4000 + 100);
    const QSize screen(1500, rows);
    const uchar* pixels = nullptr;
    {
        const RecycledImageRoom room(screen);
        QImage first = RecycledImage(QSize(1000, rows));
        ASSERT_FALSE(first.isNull());
        pixels = first.constBits();
        // Made for the room, but only what the picture writes is resident (up to the end of the
        // 2 MB page the kernel may back its end with).
        first.fill(qRgb(1, 2, 3));
        EXPECT_EQ(ResidentPages(first, Bytes(first.size()) + HugePage, Bytes(screen)), 0u);
        first = QImage();
        EXPECT_EQ(RecycledImageBytes(), Bytes(screen));
        // A larger picture, up to the room, takes the same pixels instead of a buffer of its own.
        QImage larger = RecycledImage(screen);
        EXPECT_EQ(larger.constBits(), pixels);
        larger.fill(qRgb(4, 5, 6));
        // A smaller one too, and the pages past its end stay as they are, for the next larger one
        // to write without fresh pages.
        const std::size_t residentBefore = ResidentPages(larger, 0, Bytes(screen));
        larger = QImage();
        QImage smaller = RecycledImage(QSize(800, rows / 3));
        EXPECT_EQ(smaller.constBits(), pixels);
        EXPECT_EQ(smaller.pixel(799, rows / 3 - 1), qRgb(4, 5, 6));
        EXPECT_EQ(ResidentPages(smaller, 0, Bytes(screen)), residentBefore);
        EXPECT_EQ(RecycledImageBytes(), 0u);  // still one buffer: this one, in use
    }
    // Without the room a buffer is made for the picture asked for alone.
    const std::size_t kept = RecycledImageBytes();
    ASSERT_EQ(kept, Bytes(screen));
    QImage beyond = RecycledImage(QSize(1500, rows + 10));
    ASSERT_FALSE(beyond.isNull());
    EXPECT_EQ(RecycledImageBytes(), 0u);
    beyond = QImage();
    EXPECT_EQ(RecycledImageBytes(), Bytes(QSize(1500, rows + 10)));
}

TEST(RecycledImage, FreshPagesAreNoneResidentAndReadAsZero) {
    QImage used = RecycledImage(QSize(1200, 1000));
    ASSERT_FALSE(used.isNull());
    const uchar* pixels = used.constBits();
    used.fill(qRgb(200, 10, 90));
    EXPECT_GT(ResidentPages(used, 0, Bytes(used.size())), 0u);
    used = QImage();
    QImage fresh = RecycledImage(QSize(1200, 1000), true);
    ASSERT_EQ(fresh.constBits(), pixels);  // the same buffer, its pages given back
    EXPECT_EQ(ResidentPages(fresh, 0, Bytes(fresh.size())), 0u);
    EXPECT_EQ(fresh.pixel(0, 0) & 0xffffff, 0u);
    EXPECT_EQ(fresh.pixel(1199, 999) & 0xffffff, 0u);
}

TEST(RecycledImage, KeptPixelsStayResidentBesideOnePictureInUseNotBesideTwo) {
    // The show holds the slide it shows and decodes the next one; the slide before is let go
    // first, and its pixels wait resident for the next decode. Let go only after the next decode
    // has begun (two pictures in use), they would wait beside both: they are kept, not resident.
    for (const bool twoInUse : {false, true}) {
        SCOPED_TRACE(twoInUse ? "two in use" : "one in use");
        // Larger than whatever is kept, so that each takes a buffer of its own.
        const int rows = int(RecycledImageBytes() / 4000) + 300;
        QImage before = RecycledImage(QSize(1000, rows + 20));
        QImage shown = RecycledImage(QSize(1000, rows + 10));
        QImage next = twoInUse ? RecycledImage(QSize(1000, rows)) : QImage();
        ASSERT_FALSE(before.isNull());
        before.fill(qRgb(7, 8, 9));
        const uchar* pixels = before.constBits();
        before = QImage();
        ASSERT_EQ(RecycledImageBytes(), std::size_t(4000) * std::size_t(rows + 20));
        QImage again = RecycledImage(QSize(1000, rows + 20));
        ASSERT_EQ(again.constBits(), pixels);
        if (twoInUse)
            EXPECT_EQ(ResidentPages(again, 0, Bytes(again.size())), 0u);
        else
            EXPECT_GE(ResidentPages(again, 0, Bytes(again.size())), Bytes(again.size()) / std::size_t(sysconf(_SC_PAGESIZE)) - 1);
    }
}

}  // namespace

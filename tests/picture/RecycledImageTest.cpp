// Decoded pictures' pixels kept for the next picture once no image uses them.
#include "picture/RecycledImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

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

}  // namespace

#include "show/transitions/ImageSurface.h"

#include "picture/Enlarger.h"
#include "picture/Picture.h"

#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstring>

ImageSurface::ImageSurface(QWidget& widget, QImage& image, double twipsPerPixelX, double twipsPerPixelY)
    : Widget(widget), Image(image), Scale{twipsPerPixelX, twipsPerPixelY}, Screen(widget) {}

namespace {

// Rows [area) of from into the same place of to, both RGB32 of one size.
void CopyRows(const QImage& from, QImage& to, const QRect& area) {
    const size_t offset = size_t(area.x()) * 4, bytes = size_t(area.width()) * 4;
    const qsizetype toStride = to.bytesPerLine(), fromStride = from.bytesPerLine();
    uchar* out = to.bits() + toStride * area.top() + offset;
    const uchar* in = from.constBits() + fromStride * area.top() + offset;
    const int rows = area.height();
    // A cell's rows lie a whole line apart in both pictures, each on a page of its own: asking for
    // all of them before copying lets their cache and page-table misses overlap instead of being
    // waited for one row at a time.
    for (int y = 0; y < rows; ++y)
        for (size_t b = 0; b < bytes; b += 64) {
            __builtin_prefetch(in + fromStride * y + b, 0);
            __builtin_prefetch(out + toStride * y + b, 1);
        }
    for (int y = 0; y < rows; ++y) std::memcpy(out + toStride * y, in + fromStride * y, bytes);
}

bool Enlargeable(const QImage& from, QSize to) { return Enlarger::Enlarges(from.width(), from.height(), to.width(), to.height()); }

}  // namespace

const QImage* ImageSurface::StretchedCopy(const Picture& picture) {
    if (picture.Pixels().isNull() || Image.isNull()) return nullptr;
    // Decoded at the surface's size already: drawn from its own pixels, no second copy.
    if (picture.Pixels().size() == Image.size()) return &picture.Pixels();
    const qint64 key = picture.Pixels().cacheKey() ^ (qint64(Image.width()) << 32) ^ Image.height();
    if (Stretched.isNull() || StretchedKey != key) {
        const QImage& pixels = picture.Pixels();
        if (Enlargeable(pixels, Image.size())) {
            // Enlarged as Qt's smooth scaling would, which first brings other formats to these two.
            const QImage::Format format = pixels.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
            const QImage from = pixels.format() == format ? pixels : pixels.convertToFormat(format);
            Stretched = QImage(Image.size(), format);
            Enlarger(from.constBits(), from.bytesPerLine(), from.width(), from.height(), Image.width(), Image.height())
                .Draw(0, 0, Image.width(), Image.height(), Stretched.bits(), Stretched.bytesPerLine());
        } else {
            Stretched = pixels.scaled(Image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        StretchedKey = key;
    }
    return &Stretched;
}

bool ImageSurface::PaintWholeScale(const Picture& picture, const QRect& pixels) {
    const QImage& from = picture.Pixels();
    if (from.isNull() || Image.isNull()) return false;
    if (from.format() == QImage::Format_RGB32 && Image.format() == QImage::Format_RGB32) {
        // Opaque pixels of one format onto the same: the copy a painter would make, without setting
        // one up for every cell.
        if (from.size() == Image.size()) {
            CopyRows(from, Image, pixels);
            return true;
        }
        // Smaller than the surface: the cell is enlarged straight from the picture into the
        // surface's own pixels. No copy of the surface's size is made, and the cells of a block
        // transition, each worked out on its own, meet as the whole enlargement would.
        if (Enlargeable(from, Image.size())) {
            const qsizetype stride = Image.bytesPerLine();
            Enlarger(from.constBits(), from.bytesPerLine(), from.width(), from.height(), Image.width(), Image.height())
                .Draw(pixels.x(), pixels.y(), pixels.width(), pixels.height(),
                      Image.bits() + stride * pixels.y() + qsizetype(pixels.x()) * 4, stride);
            return true;
        }
    }
    // Pixels with an alpha channel or of another format, or a picture larger than the surface along
    // a side: from one scaled copy of the whole picture, kept for the transition's other cells.
    const QImage* stretched = StretchedCopy(picture);
    if (!stretched) return false;
    if (stretched->format() == QImage::Format_RGB32 && Image.format() == QImage::Format_RGB32)
        CopyRows(*stretched, Image, pixels);
    else
        QPainter(&Image).drawImage(pixels.topLeft(), *stretched, pixels);
    return true;
}

void ImageSurface::PaintPicture(const Picture& picture, const QRect& destination, const QRect& source) {
    if (picture.IsEmpty() || destination.isEmpty() || source.isEmpty()) return;
    // A widget with no persistent picture shows black (the show window lets its own go while it is
    // all black): the picture is made again when something is drawn on it.
    if (Image.isNull() && !Widget.size().isEmpty()) {
        Image = QImage(Widget.size(), QImage::Format_RGB32);
        Image.fill(Qt::black);
    }
    // Drawn at its exact place in pixels, fractions and all; what it changes is every pixel it touches.
    const QRectF target(destination.x() / Scale.X, destination.y() / Scale.Y, destination.width() / Scale.X,
                        destination.height() / Scale.Y);
    const QRect pixels = target.toAlignedRect().intersected(Image.rect());
    if (pixels.isEmpty()) return;
    // The cells of a block or curtain transition all share the scale of the whole picture onto the
    // whole surface: each is drawn as its part of that one smooth scale, so they leave no seams.
    const QSizeF natural = picture.NaturalTwips();
    const double scaleX = Image.width() / natural.width(), scaleY = Image.height() / natural.height();
    const bool onWholeScale = std::abs(source.x() * scaleX - target.x()) < 1.0 &&
                              std::abs(source.y() * scaleY - target.y()) < 1.0 &&
                              target.width() >= source.width() * scaleX - 1.0 &&
                              target.width() <= source.width() * scaleX + 2.0 &&
                              target.height() >= source.height() * scaleY - 1.0 &&
                              target.height() <= source.height() * scaleY + 2.0;
    if (onWholeScale && !picture.IsMetafile() && PaintWholeScale(picture, pixels)) {
        Dirty |= pixels;
        return;
    }
    QPainter painter(&Image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    picture.Draw(painter, target, source);
    Dirty |= pixels;
}

void ImageSurface::Refresh() {
    if (Dirty.isEmpty()) return;
    // A step is one small copy and one put; the widget's repaint would paint and put it again
    // through the window's store and wait for the server whenever a step overlaps the last one.
    if (Image.format() == QImage::Format_RGB32 && Image.size() == Widget.size() && Screen.CanPut(Dirty))
        Screen.Put(Image, Dirty);
    else
        Widget.repaint(Dirty);
    Dirty = QRect();
}

void ImageSurface::TransitionEnded() {
    // A black-out that waited for a step that never came (the show ended first) is put now.
    Screen.PutBlackOut();
    // A picture drawn from a scaled copy of the surface's size (pixels other than RGB32, or a
    // picture larger than its box along a side): once the box holds it, the copy would only keep
    // that memory until the next slide.
    Stretched = QImage();
    StretchedKey = 0;
}

void ImageSurface::SetVisible(bool visible) { Widget.setVisible(visible); }

int ImageSurface::WidthTwips() const { return Scale.Twips(Widget.size()).width(); }

int ImageSurface::HeightTwips() const { return Scale.Twips(Widget.size()).height(); }

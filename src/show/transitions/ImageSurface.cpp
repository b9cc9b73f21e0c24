#include "show/transitions/ImageSurface.h"

#include "picture/Picture.h"

#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstring>

ImageSurface::ImageSurface(QWidget& widget, QImage& image, double twipsPerPixelX, double twipsPerPixelY)
    : Widget(widget), Image(image), Scale{twipsPerPixelX, twipsPerPixelY}, Screen(widget) {}

const QImage* ImageSurface::StretchedCopy(const Picture& picture) {
    if (picture.Pixels().isNull() || Image.isNull()) return nullptr;
    // Decoded at the surface's size already: drawn from its own pixels, no second copy.
    if (picture.Pixels().size() == Image.size()) return &picture.Pixels();
    const qint64 key = picture.Pixels().cacheKey() ^ (qint64(Image.width()) << 32) ^ Image.height();
    if (Stretched.isNull() || StretchedKey != key) {
        Stretched = picture.Pixels().scaled(Image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        StretchedKey = key;
    }
    return &Stretched;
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
    // whole surface: they are copied from one stretched copy, which is smooth and leaves no seams.
    const QSizeF natural = picture.NaturalTwips();
    const double scaleX = Image.width() / natural.width(), scaleY = Image.height() / natural.height();
    const bool onWholeScale = std::abs(source.x() * scaleX - target.x()) < 1.0 &&
                              std::abs(source.y() * scaleY - target.y()) < 1.0 &&
                              target.width() >= source.width() * scaleX - 1.0 &&
                              target.width() <= source.width() * scaleX + 2.0 &&
                              target.height() >= source.height() * scaleY - 1.0 &&
                              target.height() <= source.height() * scaleY + 2.0;
    if (onWholeScale && !picture.IsMetafile()) {
        if (const QImage* stretched = StretchedCopy(picture)) {
            // Opaque pixels of one format onto the same: the copy a painter would make, without
            // setting one up for every cell.
            if (stretched->format() == QImage::Format_RGB32 && Image.format() == QImage::Format_RGB32) {
                const size_t offset = size_t(pixels.x()) * 4, bytes = size_t(pixels.width()) * 4;
                const qsizetype to = Image.bytesPerLine(), from = stretched->bytesPerLine();
                uchar* out = Image.bits() + to * pixels.top() + offset;
                const uchar* in = stretched->constBits() + from * pixels.top() + offset;
                const int rows = pixels.height();
                // A cell's rows lie a whole line apart in both pictures, each on a page of its own:
                // asking for all of them before copying lets their cache and page-table misses
                // overlap instead of being waited for one row at a time.
                for (int y = 0; y < rows; ++y)
                    for (size_t b = 0; b < bytes; b += 64) {
                        __builtin_prefetch(in + from * y + b, 0);
                        __builtin_prefetch(out + to * y + b, 1);
                    }
                for (int y = 0; y < rows; ++y) std::memcpy(out + to * y, in + from * y, bytes);
            } else {
                QPainter(&Image).drawImage(pixels.topLeft(), *stretched, pixels);
            }
            Dirty |= pixels;
            return;
        }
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
    // A picture smaller than its box is drawn from a copy scaled to the box, as large as the box;
    // once the box holds it, the copy would only keep that memory until the next slide.
    Stretched = QImage();
    StretchedKey = 0;
}

void ImageSurface::SetVisible(bool visible) { Widget.setVisible(visible); }

int ImageSurface::WidthTwips() const { return Scale.Twips(Widget.size()).width(); }

int ImageSurface::HeightTwips() const { return Scale.Twips(Widget.size()).height(); }

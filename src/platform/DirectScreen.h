#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <cstdint>

class QWidget;
class QWindow;
class X11Connection;

// The shortest way from a widget's persistent picture to the screen. On an X server with shared
// memory the picture itself moves into a shared image, and a rectangle of it reaches the screen as
// one put request and one flush, without a copy and without going through the window's own store.
// That store is brought in step only when the window is exposed, so Qt never shows an older picture.
// Elsewhere (another platform, no shared memory, a window not shown) it is not available and the
// caller repaints the widget the ordinary way.
class DirectScreen : public QObject {
public:
    explicit DirectScreen(QWidget& widget);
    ~DirectScreen() override;
    DirectScreen(const DirectScreen&) = delete;
    DirectScreen& operator=(const DirectScreen&) = delete;

    // Whether rectangle (the widget's pixels) can be put directly right now: the window is shown
    // and no other visible widget of it lies over that part of the widget.
    bool CanPut(const QRect& rectangle) const;

    // Puts rectangle of picture (the widget's persistent picture, as large as the widget) on the
    // screen where the widget shows it. The first time, and after picture was replaced by another
    // image, its pixels move into shared memory: picture then refers to the shared image.
    void Put(QImage& picture, const QRect& rectangle);
    // The same without the repaint where it cannot: false then.
    bool TryPut(QImage& picture, const QRect& rectangle);
    // The window black in region (the window's pixels) in the same frame as the next put: a box
    // moved to its new place leaves the window around it black in the frame that shows its first
    // step, never a frame before or after it. PutBlackOut puts it alone where no put came.
    void BlackOutWithNextPut(const QRegion& region) { BlackOut |= region; }
    void PutBlackOut();

    // Whether the window can be drawn on directly: an X server that shares memory, a window whose
    // pixels are laid out as the pictures' are, at one device pixel a pixel. A window drawn only
    // this way needs no store of its own in Qt.
    bool Ready();
    // Pixels (32-bit, opaque) put at point (the window's pixels) as they are, through the
    // connection: for small pictures composed for the moment, which no shared image holds.
    void PutCopy(const QImage& pixels, QPoint point);
    // The window black in region (the window's pixels).
    void FillBlack(const QRegion& region);

    // A picture of size (32-bit, its pixels not yet set) for the widget to hold as its persistent
    // picture: in the shared image the last one left behind when that is large enough, so it takes
    // no fresh memory and needs no move on its first put; otherwise an ordinary image. Only a
    // widget that takes its pictures here has a segment kept for it once its picture goes.
    QImage NewPicture(QSize size);

    struct Segment;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Adopt(QImage& picture);
    bool PrepareGc();
    void WatchExposures();
    Segment* TakeSpare(size_t bytes);
    QImage Over(Segment* segment, QSize size, qsizetype bytesPerLine, QImage::Format format);
    static void Release(void* segment);
    static void Destroy(Segment* segment);
    bool Covers(const QWidget& parent, QPoint origin, const QRect& rectangle) const;
    void FillRectangles(const QRegion& region);

    QWidget& Widget;
    X11Connection* X11 = nullptr;  // Qt's own, so requests stay in order
    bool Shared = false;          // the server offers shared memory for windows like this one
    uint32_t Gc = 0, GcWindow = 0;
    uint8_t Depth = 0;
    Segment* Current = nullptr;   // the shared image the picture lives in, while it lives
    Segment* Spare = nullptr;     // one that no picture uses any more, kept for the next
    bool KeepsSpare = false;      // only once the widget takes its pictures from NewPicture
    QPointer<QWindow> Watched;
    QRect Pending;                // put directly since, not yet in the window's own store
    QRegion BlackOut;             // to be black in the frame of the next put
};

#pragma once

#include "core/Twips.h"
#include "platform/DirectScreen.h"
#include "show/transitions/DrawingSurface.h"

#include <QImage>
#include <QRect>

class QWidget;

// A drawing surface over a widget and its persistent picture: paints go into the picture, and a
// refresh brings only the part of the widget that changed since the last one to the screen: put
// there directly where the screen allows it, otherwise repainted through the widget.
class ImageSurface : public DrawingSurface {
public:
    ImageSurface(QWidget& widget, QImage& image, double twipsPerPixelX, double twipsPerPixelY);

    // A persistent picture of size for the widget, where the screen takes it the shortest way.
    QImage NewPicture(QSize size) { return Screen.NewPicture(size); }
    // The way to the screen, for a window that draws itself.
    DirectScreen& Direct() { return Screen; }

    void PaintPicture(const Picture& picture, const QRect& destination, const QRect& source) override;
    void Refresh() override;
    void TransitionEnded() override;
    // Whether a scaled copy of a picture, of the surface's size, is kept for a transition's cells:
    // only for a picture of pixels other than RGB32 or one larger than the surface along a side. For tests.
    bool HoldsScaledCopy() const { return !Stretched.isNull(); }
    void SetVisible(bool visible) override;
    int WidthTwips() const override;
    int HeightTwips() const override;

private:
    // Part pixels of the picture scaled to fill the whole surface; false where it cannot be drawn so.
    bool PaintWholeScale(const Picture& picture, const QRect& pixels);
    // The picture scaled once to fill the whole surface, for cells that share that one scale, where
    // they cannot be drawn from the picture itself.
    const QImage* StretchedCopy(const Picture& picture);

    QWidget& Widget;
    QImage& Image;
    TwipScale Scale;
    QRect Dirty;
    DirectScreen Screen;
    QImage Stretched;
    qint64 StretchedKey = 0;
};

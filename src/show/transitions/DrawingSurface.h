#pragma once

#include <QRect>

class Picture;

// Where a transition draws: the picture box Picture1 or the show window itself. Everything is in
// twips; each surface turns twips into its own pixels.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Paints the source rectangle (the picture's own twips) of picture, scaled to fill the
    // destination rectangle (the surface's twips), as a plain copy into the persistent image.
    virtual void PaintPicture(const Picture& picture, const QRect& destination, const QRect& source) = 0;

    // Brings what was painted since the last refresh to the screen at once.
    virtual void Refresh() = 0;

    // The transition has drawn all it draws: what only its steps needed (a scaled copy of the
    // picture for its cells) may go.
    virtual void TransitionEnded() {}

    virtual void SetVisible(bool visible) = 0;
    virtual int WidthTwips() const = 0;
    virtual int HeightTwips() const = 0;
};

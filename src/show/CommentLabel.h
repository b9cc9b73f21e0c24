#pragma once

#include <QLabel>

class QPainter;

// The slide's comment: light text with a thin dark outline, so it reads on a dark picture and on a
// light one alike. Laid out as a plain label (its lines, left-aligned, as high as its text).
class CommentLabel : public QLabel {
    Q_OBJECT
public:
    explicit CommentLabel(QWidget* parent = nullptr);

    static constexpr int OutlineWidth = 2;  // pixels around every stroke of the text

    // A slide's comment as stored ("^" or CR LF line breaks, trailing breaks dropped); none hides
    // the label.
    void ShowComment(const QString& comment, double twipsPerPixelX);
    // Light text at the bottom left of the window, as high as its lines, readable at any screen
    // size, a little way in from the screen's edges; only what of it fits in the window is laid out.
    void ShowText(const QString& text, double twipsPerPixelX);
    // The distance from the window's left and bottom edges, in pixels.
    static int Margin(int windowHeight);

    // The text with its outline, onto painter at the label's own pixels; what lies under the label
    // is already there.
    void PaintText(QPainter& painter) const;

    // Drawn by its paint event or by the window that draws itself (ScreenPainting): never onto a
    // device of its own.
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

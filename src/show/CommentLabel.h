#pragma once

#include <QLabel>

// The slide's comment: light text with a thin dark outline, so it reads on a dark picture and on a
// light one alike. Laid out as a plain label (its lines, left-aligned, as high as its text).
class CommentLabel : public QLabel {
    Q_OBJECT
public:
    explicit CommentLabel(QWidget* parent = nullptr);

    static constexpr int OutlineWidth = 2;  // pixels around every stroke of the text

protected:
    void paintEvent(QPaintEvent* event) override;
};

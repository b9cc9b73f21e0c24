#pragma once

#include <QScrollBar>

// A horizontal scroll bar that is a tab stop of its window: Right and Up move it up by its small
// step, Left and Down down; PageDown moves it up by its large step and PageUp down, as on the
// scroll bars the product was designed for; Home and End to its ends, and a frame in the
// highlight colour shows when it has the focus (the style draws none for scroll bars).
class FocusScrollBar : public QScrollBar {
public:
    explicit FocusScrollBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

/*
 * Draws a frame around the list while it has the focus, repainting on each focus change.
 */
#include "widgets/FocusList.h"

#include <QPainter>

FocusList::FocusList(QWidget* parent) : QListWidget(parent) {}

void FocusList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(viewport());
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    // Inset by one so the two-pixel pen, centred on the line, stays whole inside the viewport.
    painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
}

void FocusList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void FocusList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

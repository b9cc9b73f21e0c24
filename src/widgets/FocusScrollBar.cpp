/*
 * Maps keys to scroll bar actions and frames the bar while it has the focus.
 */
#include "widgets/FocusScrollBar.h"

#include <QKeyEvent>
#include <QPainter>

// Strong focus accepts both Tab and a click.
FocusScrollBar::FocusScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) { setFocusPolicy(Qt::StrongFocus); }

void FocusScrollBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Right:
        // Up adds like Right, and PageDown adds too; triggerAction keeps the value within the
        // bar's range.
        case Qt::Key_Up: triggerAction(SliderSingleStepAdd); break;
        case Qt::Key_Left:
        case Qt::Key_Down: triggerAction(SliderSingleStepSub); break;
        case Qt::Key_PageDown: triggerAction(SliderPageStepAdd); break;
        case Qt::Key_PageUp: triggerAction(SliderPageStepSub); break;
        case Qt::Key_Home: triggerAction(SliderToMinimum); break;
        case Qt::Key_End: triggerAction(SliderToMaximum); break;
        // Returns before the accept below, so the base class decides whether an unhandled key
        // travels on to the parent.
        default: QScrollBar::keyPressEvent(event); return;
    }
    event->accept();
}

void FocusScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

#include "show/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::Clear() {
    Image.fill(Background);
    update();
}

void PictureBox::PaintOnto(QImage& windowPicture) const {
    if (isHidden() || Image.isNull()) return;
    QPainter painter(&windowPicture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(pos(), Image, QRect(QPoint(0, 0), size()));
}

void PictureBox::MoveOver(const QRect& geometry, const QImage* screen) {
    // Shown at the same place, the box already holds what the screen shows there.
    if (!isHidden() && this->geometry() == geometry && Image.size() == geometry.size()) return;
    if (Image.size() != geometry.size()) {
        // Everything of it is drawn again below: the old picture is let go first, so that its
        // memory can hold the new one.
        Image = QImage();
        Image = Store ? Store(geometry.size()) : QImage(geometry.size(), QImage::Format_RGB32);
    }
    setGeometry(geometry);
    // A picture that covers the whole box in its first step leaves nothing of a fill to be seen:
    // at 3840 x 2160 that fill was the largest cost of a plain cut.
    if (screen) {
        Image.fill(Background);
        QPainter painter(&Image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), *screen, geometry);
    }
    show();
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), Image, event->rect());
}

QImage KeepingPicture(const QImage& old, QSize size, const QColor& background) {
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(background);
    if (!old.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, old);
    }
    return resized;
}

void PictureBox::resizeEvent(QResizeEvent*) {
    if (Image.size() != size()) Image = KeepingPicture(Image, size(), Background);
}

void PictureBox::mousePressEvent(QMouseEvent*) { emit MouseDown(); }
void PictureBox::mouseReleaseEvent(QMouseEvent*) { emit Clicked(); }
void PictureBox::mouseDoubleClickEvent(QMouseEvent*) { emit DoubleClicked(); }
void PictureBox::mouseMoveEvent(QMouseEvent*) { emit MouseMoved(); }
void PictureBox::keyPressEvent(QKeyEvent* event) { event->ignore(); }

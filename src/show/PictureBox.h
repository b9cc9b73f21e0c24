#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// A persistent picture brought to a new size: what it held stays at the top left, the rest is
// background. Picture1 and the show window's own picture both keep their pictures this way.
QImage KeepingPicture(const QImage& old, QSize size, const QColor& background);

// A picture box with a persistent picture: what is painted into it stays until it is emptied,
// and a repaint shows the stored picture. Its input goes to its owner's handlers; its keys go on
// to its owner's key handler.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The persistent picture, as large as the box.
    QImage& Surface() { return Image; }
    void Clear();

    // A new slide comes in over what the screen shows. PaintOnto puts what the box shows into the
    // show window's own picture, which lies under it: that picture then holds the whole screen.
    // MoveOver then takes the box to its place for the new slide, starting from what that screen
    // shows there, so whatever a transition has not drawn yet still shows the previous slide; with
    // no screen (a slide that covers all of the box in its first step, drawn before anything
    // reaches the screen), its pixels are left as they are for that step to set.
    void PaintOnto(QImage& windowPicture) const;
    void MoveOver(const QRect& geometry, const QImage* screen);

    // Where MoveOver takes a persistent picture of a new size from (32-bit; its pixels are set here).
    void SetPictureStore(std::function<QImage(QSize)> store) { Store = std::move(store); }

    // Painted by its paint event or by the window that draws itself: never onto a device of its own.
    QPaintEngine* paintEngine() const override { return nullptr; }

signals:
    void Clicked();
    void DoubleClicked();
    void MouseDown();
    void MouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage Image;
    QColor Background = Qt::black;
    std::function<QImage(QSize)> Store;
};

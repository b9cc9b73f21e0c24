#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QRegion>

#include <functional>

class CommentLabel;
class DirectScreen;
class PictureBox;
class QWidget;

// On an X server that shares memory the show window draws itself: the screen is put straight from
// the pictures that already hold it (Picture1's, the window's own, or black from the server), and
// the comment and any other widget over them (the hold mark) are drawn over a small copy of what
// lies under them. Qt then never paints the window, so it keeps no store of the window's size
// beside those pictures (31.6 MB at 3840 x 2160). Before the password prompt comes into the
// window (Qt makes a widget added to a window that paints itself a window of its own, which then
// misses the keys), the window goes back to being painted through Qt, as on every other platform.
class ScreenPainting : public QObject {
public:
    struct Parts {
        QWidget& Window;
        QImage& WindowPicture;  // none while the window around Picture1 is black
        PictureBox& Picture1;
        CommentLabel& Comment;
        DirectScreen& WindowScreen;
        DirectScreen& Picture1Screen;
        std::function<bool()> Allowed;  // whether this window may draw itself (not inside a host)
    };
    explicit ScreenPainting(Parts parts);

    bool On() const { return Drawing; }
    // From now on the window is painted through Qt (before a widget of Qt's comes into it).
    void Stop();

    // The window black in region (the window's pixels) in the same frame as Picture1's next put,
    // its transition's first step; false where the window is painted through Qt.
    bool BlackOutWithPicture1(const QRegion& region);

    // What the window shows in rectangle (the window's pixels), as Qt would paint it.
    QImage Composed(const QRect& rectangle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Start();
    void Paint(const QRegion& region);
    QImage Under(const QRect& rectangle) const;
    QList<QWidget*> Overlays() const;

    Parts Is;
    bool Drawing = false;
    bool Rendering = false;  // an overlay painting itself into a composed picture
};

#pragma once

#include "platform/HostCanvas.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <functional>
#include <memory>

class QWidget;

// A show inside another program's window (a screen-saver daemon's, or a preview's host): the show
// follows the host's size, and ends when the host goes away. The show window never becomes a
// window of its own: it stays hidden and is drawn into a canvas inside the host, so that nothing of
// it reaches a window manager (a toolkit window tells one its states as it is made). Where no
// canvas can be had, the show window itself goes into the host.
class HostedShow : public QObject {
    Q_OBJECT
public:
    // How the host window is reached; tests put in their own.
    struct Access {
        std::function<bool()> Exists;
        std::function<QSize()> ClientSize;
        // A canvas of that size inside the host; none where the host cannot be drawn in that way.
        std::function<std::unique_ptr<HostCanvas>(QSize)> Canvas;
        // Otherwise the show window goes into the host: false when it cannot be shown in.
        std::function<bool(QWidget&)> Embed;
    };
    static Access Of(quint32 id);

    HostedShow(QWidget& show, Access host, std::function<void()> gone);
    ~HostedShow() override;

    // Sizes the show to the host and puts it in; throws PlatformError when it cannot be shown in.
    // From then on the host is looked at twice a second.
    void Follow();
    // One look at the host: the show follows a new size, or ends when the host is gone.
    void Check();
    void Stop();

    // A frame of the canvas: the show is drawn again when anything may have changed it since the
    // last one (and once a second whatever happened), and only what differs goes to the canvas.
    void Frame();
    // The rectangle around everything that differs between two pictures of one size; empty when
    // they are the same.
    static QRect ChangedPart(const QImage& now, const QImage& before);

    QTimer HostTimer;
    QTimer FrameTimer;
    std::unique_ptr<HostCanvas> Canvas;  // none while the show window itself is in the host

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Draw();

    QWidget& Show;
    Access Host;
    std::function<void()> Gone;
    QImage Next;            // the show drawn for the next frame
    bool Changed = true;    // something happened since the last frame
    bool Drawing = false;   // the show's own paint events while it is drawn change nothing
    int FramesUndrawn = 0;
};

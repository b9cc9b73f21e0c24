#pragma once

#include "platform/ScreenLock.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPointer>
#include <QTimer>

class X11Connection;

// The lock on an X server, the way a screen locker holds it whatever window manager runs:
// - the covers are override-redirect windows, so the window manager neither frames, closes,
//   moves nor leaves them on another desktop; whenever another window is mapped or restacked
//   (reported through the root window), they are raised above it again;
// - keyboard and pointer are grabbed by this client, first on the root window (possible before
//   anything is shown, and the sign that no other program holds them), then moved to the show
//   window once it is viewable: a grab made again by its holder replaces the old one with no gap.
//   While the grab is held, the window manager's own key bindings never fire. Owner events are
//   on, so keys and clicks meant for the show's own windows reach them as usual;
// - a close request sent for a cover through the root window (_NET_CLOSE_WINDOW) reaches the
//   cover as a close, as the window manager's delete message does.
class X11ScreenLock : public ScreenLock, private QAbstractNativeEventFilter {
public:
    X11ScreenLock();
    ~X11ScreenLock() override;

    bool TakeInput(std::chrono::milliseconds patience) override;
    void Cover(QWidget& window, const QRect& area) override;
    void HoldInputOn(QWidget& window) override;
    void Uncover(QWidget& window) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool GrabOn(quint32 window);
    bool IsCover(quint32 window) const;
    void WatchStacking();
    void RaiseCovers();

    X11Connection* X11 = nullptr;  // Qt's own connection
    quint32 Root = 0;
    QList<QPointer<QWidget>> Covers;
    QPointer<QWidget> InputWindow;
    QTimer Retry;  // a show that goes on without the grab keeps asking for it
    bool Watching = false;
    bool Held = false;  // keyboard and pointer are this client's
    quint32 NetCloseWindow = 0;
};

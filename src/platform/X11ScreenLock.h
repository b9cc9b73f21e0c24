#pragma once

#include "platform/ScreenLock.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <memory>

class QScreen;
class X11Connection;
class X11EarlyCover;

// The lock on an X server, the way a screen locker holds it against every other client of the
// session, whatever window manager runs:
// - where the server has the Composite extension, the covers are put into each screen's overlay
//   window, which stays above every client window there is: no other program's window, however
//   often it raises itself, is drawn over the show. Elsewhere they are override-redirect windows,
//   raised again whenever another window is mapped or restacked (reported through the root);
// - any client may unmap, move, resize, lower or reparent any window: the covers watch what
//   happens to them and are put back at once (mapped, raised, at their place and size, in their
//   parent), and a check a few times a second puts back whatever the events missed;
// - keyboard and pointer are grabbed by this client, first on the root window (possible before
//   anything is shown, and the sign that no other program holds them), then moved to the show
//   window once it is viewable: a grab made again by its holder replaces the old one with no gap.
//   A grab the server dropped (its window unmapped for a moment) is taken again. Where the cover
//   taken before Qt started (X11EarlyCover) holds them, they stay there, on the root, for the whole
//   lock, and its input is sent on to the show window. While the grab is
//   held, the window manager's own key bindings never fire. Owner events are on, so keys and
//   clicks meant for the show's own windows reach them as usual;
// - a close request sent for a cover through the root window (_NET_CLOSE_WINDOW) reaches the
//   cover as a close, as the window manager's delete message does;
// - the window that had the keyboard focus before the lock gets it back when the lock ends.
// What no X11 lock can stop: a client that kills this one (or the server's connection to it).
class X11ScreenLock : public ScreenLock, private QAbstractNativeEventFilter {
public:
    X11ScreenLock();
    ~X11ScreenLock() override;

    bool TakeInput(std::chrono::milliseconds patience) override;
    QString Withheld() const override { return Missing; }
    void KeepAboveEveryClient() override { UseOverlay = true; }
    void Cover(QWidget& window, const QRect& area) override;
    void HoldInputOn(QWidget& window) override;
    void Uncover(QWidget& window) override;
    void Release() override;

    // How often the covers and grabs are checked besides the events that report a change.
    static constexpr int BackstopMilliseconds = 200;

private:
    struct CoverWindow {
        QPointer<QWidget> Widget;
        quint32 Window = 0;  // its X window
        QRect Area;          // where it belongs, in its parent's coordinates
        quint32 Parent = 0;  // the overlay window, or the root without one
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool GrabKeyboard(quint32 window);
    bool GrabPointer(quint32 window);
    bool GrabOn(quint32 window);
    CoverWindow* CoverOf(quint32 window);
    quint32 RootOf(QScreen* screen) const;
    quint32 OverlayOf(quint32 root);
    void Watch(quint32 window, uint32_t events);
    bool Above(quint32 parent) const;
    bool CoveredByAnother(const CoverWindow& cover);
    void RaiseCovers();
    void PutBack(CoverWindow& cover, bool mapped, bool placed, bool parented);
    void Backstop();
    void GrabAgain();

    X11Connection* X11 = nullptr;  // Qt's own connection
    // The cover and grabs taken before Qt started, where they could be had: it holds the input
    // for the whole lock and sends it on to the show.
    std::unique_ptr<X11EarlyCover> Early;
    quint32 Root = 0;
    QList<CoverWindow> Covers;
    QHash<quint32, quint32> Overlays;  // root -> its overlay window (0: none to be had)
    bool UseOverlay = false;  // only a lock needs it: a window in the overlay is no top-level one
    bool Composite = false;
    bool CompositeAsked = false;
    QPointer<QWidget> InputWindow;
    QTimer Check;
    bool Filtering = false;
    bool Held = false;      // keyboard and pointer are this client's
    bool Released = false;  // the lock has ended: nothing is put back any more
    QString Missing;        // what the last attempt could not take
    quint32 FocusBefore = 0;
    bool FocusKnown = false;
    quint32 NetCloseWindow = 0;
};

#pragma once

// The Wayland screen lock's parts, shared by the lock itself (WaylandScreenLock.cpp) and the input
// it takes from the seat (WaylandLockInput.cpp).

#include "platform/SessionLock.h"
#include "platform/WaylandKeymap.h"

#include "ext-session-lock-v1-client-protocol.h"
#include "wlr-input-inhibitor-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <QMetaObject>
#include <QPointer>
#include <QRegion>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <wayland-client.h>

#include <functional>
#include <list>
#include <memory>

class QSocketNotifier;

namespace WaylandLock {

struct Buffer {
    wl_buffer* Handle = nullptr;
    void* Data = nullptr;
    size_t Bytes = 0;
    bool Busy = false;
    QRegion Stale;  // where it differs from the surface's latest frame
};

struct Output {
    wl_output* Handle = nullptr;
    uint32_t Name = 0;
    QString OutputName;
};

class WaylandScreenLock;

struct LockSurface {
    WaylandScreenLock* Lock = nullptr;
    Output* On = nullptr;
    wl_surface* Surface = nullptr;
    ext_session_lock_surface_v1* Role = nullptr;
    zwlr_layer_surface_v1* Layer = nullptr;  // the older form's overlay surface instead of Role
    QSize Size;
    bool Configured = false;
    bool Primary = false;
    bool Drawn = false;
    Buffer Buffers[2];
    QImage Frame;        // the show as last rendered for this surface
    QImage Next;         // the one being rendered, compared with Frame
    QRegion Undamaged;   // what changed since the last frame the compositor was given
};

// The lock: its connection, the compositor's globals, one surface per output, and the window it shows.
class WaylandScreenLock : public SessionLock {
public:
    WaylandScreenLock();
    ~WaylandScreenLock() override;
    void Cover(QWidget& window) override;
    void Unlock() override;

    void Connect();
    void TakeLock();
    void TakeInputAndOverlay();
    void CoverOutputs();
    void AddSurface(Output& output, bool primary);

    // Wayland's callbacks.
    void Global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void Configure(LockSurface& surface, uint32_t serial, uint32_t width, uint32_t height);
    void GlobalRemoved(uint32_t name);
    void DestroySurface(LockSurface& surface);
    void Key(uint32_t key, uint32_t state);
    void RepeatInfo(int32_t rate, int32_t delay);
    void KeyboardLeft();
    void PointerMoved();
    void Clicked();
    void Entered(uint32_t serial);

    wl_display* Display = nullptr;
    wl_registry* Registry = nullptr;
    wl_compositor* Compositor = nullptr;
    wl_shm* Shm = nullptr;
    wl_seat* Seat = nullptr;
    wl_keyboard* Keyboard = nullptr;
    wl_pointer* Pointer = nullptr;
    ext_session_lock_manager_v1* Manager = nullptr;
    ext_session_lock_v1* Lock = nullptr;
    zwlr_layer_shell_v1* LayerShell = nullptr;
    zwlr_input_inhibit_manager_v1* InputInhibitManager = nullptr;
    zwlr_input_inhibitor_v1* InputInhibitor = nullptr;
    std::list<Output> Outputs;
    std::list<LockSurface> Surfaces;
    bool Locked = false;
    bool Refused = false;
    bool OutputsCovered = false;  // from now on, every output that appears gets its surface
    WaylandKeymap Keymap;
    // A key held down types again after the compositor's delay, at its rate (both from the seat).
    QTimer Repeat;
    uint32_t RepeatCode = 0;
    int RepeatRate = 25;
    int RepeatDelay = 600;

    QPointer<QWidget> Window;
    // The show is rendered again only once Qt has asked to repaint it or the dialog over it (and
    // once a second whatever it asked), not at every frame.
    std::unique_ptr<QObject> UpdateWatch;
    bool Changed = true;
    QPointer<QWidget> ShownModal;
    int FramesUnrendered = 0;
    QSocketNotifier* Notifier = nullptr;
    QTimer Frames;
    QMetaObject::Connection Flushing;

    void Dispatch();
    void Draw(LockSurface& surface);
    QRegion Render(LockSurface& surface);
    void DeliverKey(uint32_t code, bool pressed, bool repeated);
    Buffer* FreeBuffer(LockSurface& surface);
    LockSurface* PrimarySurface();
    void Deliver(std::function<void(QWidget& target)> deliver);
    bool RoundTrip();
};

// The seat's keyboards and pointers, bound as they come and go.
extern const wl_seat_listener SeatListener;

}  // namespace WaylandLock

#include "platform/WaylandScreenLock.h"

#include "core/PlatformError.h"
#include "platform/FrameChange.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <wayland-client.h>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

// The lock speaks to the compositor on a connection of its own: its surfaces are not Qt's windows,
// and Qt's dispatching never sees them. The show's window is rendered into shared-memory buffers of
// the primary output's lock surface a few dozen times a second; the lock surfaces' input is handed
// to the window as Qt events, after the Wayland callback has returned, so that a password prompt
// opened by a key runs its own event loop outside our dispatching.
//
// The lock is the session-lock protocol where the compositor has it. Compositors of wlroots 0.15
// (sway 1.7) have only the older form that their own locker uses there: the input inhibitor, which
// sends all input to one client and refuses a second one, with a surface in the overlay layer,
// above every window, on each output. That form holds while the program runs; unlike the session
// lock it ends if the program dies.
namespace WaylandLock {

namespace {

constexpr int FrameMilliseconds = 40;

// --- listeners --------------------------------------------------------------------------------

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    static_cast<WaylandScreenLock*>(data)->Global(registry, name, interface, version);
}
void OnGlobalRemove(void* data, wl_registry*, uint32_t name) { static_cast<WaylandScreenLock*>(data)->GlobalRemoved(name); }
const wl_registry_listener RegistryListener{OnGlobal, OnGlobalRemove};

void OnOutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}
void OnOutputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void OnOutputDone(void*, wl_output*) {}
void OnOutputScale(void*, wl_output*, int32_t) {}
void OnOutputName(void* data, wl_output*, const char* name) { static_cast<Output*>(data)->OutputName = QString::fromUtf8(name); }
void OnOutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener OutputListener{OnOutputGeometry, OnOutputMode, OnOutputDone, OnOutputScale, OnOutputName,
                                        OnOutputDescription};

void OnLocked(void* data, ext_session_lock_v1*) { static_cast<WaylandScreenLock*>(data)->Locked = true; }
void OnFinished(void* data, ext_session_lock_v1*) { static_cast<WaylandScreenLock*>(data)->Refused = true; }
const ext_session_lock_v1_listener LockListener{OnLocked, OnFinished};

void OnConfigure(void* data, ext_session_lock_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
    auto* surface = static_cast<LockSurface*>(data);
    surface->Lock->Configure(*surface, serial, width, height);
}
const ext_session_lock_surface_v1_listener LockSurfaceListener{OnConfigure};

void OnLayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
    auto* surface = static_cast<LockSurface*>(data);
    surface->Lock->Configure(*surface, serial, width, height);
}
void OnLayerClosed(void*, zwlr_layer_surface_v1*) {}
const zwlr_layer_surface_v1_listener LayerSurfaceListener{OnLayerConfigure, OnLayerClosed};

void OnRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->Busy = false; }
const wl_buffer_listener BufferListener{OnRelease};

// Notes that the show or the dialog over it wants a repaint: Qt paints neither itself, since
// neither is on screen, but asks for it as it would for a window that is.
class RepaintWatch : public QObject {
public:
    explicit RepaintWatch(WaylandScreenLock& lock) : Lock(lock) {}
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::UpdateRequest || type == QEvent::UpdateLater || type == QEvent::LayoutRequest) &&
            object->isWidgetType() &&
            (object == Lock.Window || object == QApplication::activeModalWidget()))
            Lock.Changed = true;
        return false;
    }

private:
    WaylandScreenLock& Lock;
};

constexpr int FramesBetweenRenders = 25;

}  // namespace

// --- the lock ---------------------------------------------------------------------------------

WaylandScreenLock::WaylandScreenLock() {
    Repeat.setSingleShot(true);
    QObject::connect(&Repeat, &QTimer::timeout, &Repeat, [this] {
        if (!RepeatCode || RepeatRate <= 0) return;
        DeliverKey(RepeatCode, true, true);
        Repeat.start(std::max(1, 1000 / RepeatRate));
    });
}

WaylandScreenLock::~WaylandScreenLock() {
    Frames.stop();
    Repeat.stop();
    UpdateWatch.reset();
    if (Flushing) QObject::disconnect(Flushing);
    delete Notifier;
    for (LockSurface& surface : Surfaces) DestroySurface(surface);
    // A lock still held here is left to the compositor, which keeps the session locked.
    if (Display) wl_display_disconnect(Display);
}

void WaylandScreenLock::Global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    const auto is = [interface](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
    if (is(wl_compositor_interface)) {
        Compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (is(wl_shm_interface)) {
        Shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (is(wl_seat_interface) && !Seat) {
        Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
        wl_seat_add_listener(Seat, &SeatListener, this);
    } else if (is(wl_output_interface)) {
        Output& output = Outputs.emplace_back();
        output.Name = name;
        output.Handle = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 4u)));
        wl_output_add_listener(output.Handle, &OutputListener, &output);
        // A screen plugged in while the session is locked is covered at once.
        if (OutputsCovered) AddSurface(output, false);
    } else if (is(zwlr_layer_shell_v1_interface)) {
        LayerShell = static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
    } else if (is(zwlr_input_inhibit_manager_v1_interface)) {
        InputInhibitManager = static_cast<zwlr_input_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_input_inhibit_manager_v1_interface, 1));
    } else if (is(ext_session_lock_manager_v1_interface)) {
        Manager = static_cast<ext_session_lock_manager_v1*>(
            wl_registry_bind(registry, name, &ext_session_lock_manager_v1_interface, 1));
    }
}

void WaylandScreenLock::DestroySurface(LockSurface& surface) {
    for (Buffer& buffer : surface.Buffers) {
        if (buffer.Handle) wl_buffer_destroy(buffer.Handle);
        if (buffer.Data) munmap(buffer.Data, buffer.Bytes);
        buffer = Buffer{};
    }
    if (surface.Role) ext_session_lock_surface_v1_destroy(surface.Role);
    if (surface.Layer) zwlr_layer_surface_v1_destroy(surface.Layer);
    if (surface.Surface) wl_surface_destroy(surface.Surface);
    surface.Role = nullptr;
    surface.Layer = nullptr;
    surface.Surface = nullptr;
}

void WaylandScreenLock::GlobalRemoved(uint32_t name) {
    const auto output = std::find_if(Outputs.begin(), Outputs.end(), [name](const Output& o) { return o.Name == name; });
    if (output == Outputs.end()) return;
    // A screen unplugged takes its lock surface with it; the compositor expects the surface gone.
    bool showWasThere = false;
    for (auto surface = Surfaces.begin(); surface != Surfaces.end();) {
        if (surface->On != &*output) {
            ++surface;
            continue;
        }
        showWasThere = showWasThere || surface->Primary;
        DestroySurface(*surface);
        surface = Surfaces.erase(surface);
    }
    if (wl_output_get_version(output->Handle) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(output->Handle);
    else
        wl_output_destroy(output->Handle);
    Outputs.erase(output);
    // The show goes on on a screen that is left.
    if (showWasThere && !Surfaces.empty()) {
        LockSurface& next = Surfaces.front();
        next.Primary = true;
        next.Drawn = false;
        if (Window && !next.Size.isEmpty()) Window->resize(next.Size);
    }
}

bool WaylandScreenLock::RoundTrip() { return wl_display_roundtrip(Display) >= 0; }

void WaylandScreenLock::Connect() {
    Display = wl_display_connect(nullptr);
    if (!Display) throw PlatformError(QStringLiteral("cannot connect to the Wayland compositor"));
    Registry = wl_display_get_registry(Display);
    wl_registry_add_listener(Registry, &RegistryListener, this);
    // The globals, then what the outputs and the seat say about themselves.
    if (!RoundTrip() || !RoundTrip()) throw PlatformError(QStringLiteral("the Wayland compositor does not answer"));
    if (!Manager && !(LayerShell && InputInhibitManager))
        throw PlatformError(QStringLiteral("the compositor offers no session lock (ext-session-lock-v1)"));
    if (!Compositor || !Shm) throw PlatformError(QStringLiteral("the compositor offers no shared-memory surfaces"));
}

void WaylandScreenLock::AddSurface(Output& output, bool primary) {
    LockSurface& surface = Surfaces.emplace_back();
    surface.Lock = this;
    surface.On = &output;
    surface.Primary = primary;
    surface.Surface = wl_compositor_create_surface(Compositor);
    if (Lock) {
        surface.Role = ext_session_lock_v1_get_lock_surface(Lock, surface.Surface, output.Handle);
        ext_session_lock_surface_v1_add_listener(surface.Role, &LockSurfaceListener, &surface);
        return;
    }
    surface.Layer = zwlr_layer_shell_v1_get_layer_surface(LayerShell, surface.Surface, output.Handle,
                                                          ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "glimmerhaven");
    zwlr_layer_surface_v1_add_listener(surface.Layer, &LayerSurfaceListener, &surface);
    zwlr_layer_surface_v1_set_anchor(surface.Layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // The whole output, over panels too, with the keyboard.
    zwlr_layer_surface_v1_set_exclusive_zone(surface.Layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(surface.Layer, 1);
    wl_surface_commit(surface.Surface);
}

void WaylandScreenLock::CoverOutputs() {
    // The show goes on the output that Qt takes for the primary screen, or else the first one.
    const QString primary = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->name() : QString();
    bool found = false;
    for (Output& output : Outputs) {
        const bool isPrimary = !found && !primary.isEmpty() && output.OutputName == primary;
        found = found || isPrimary;
        AddSurface(output, isPrimary);
    }
    if (!Surfaces.empty() && !found) Surfaces.front().Primary = true;
    OutputsCovered = true;
}

void WaylandScreenLock::TakeInputAndOverlay() {
    InputInhibitor = zwlr_input_inhibit_manager_v1_get_inhibitor(InputInhibitManager);
    // A second client asking for the inhibitor is answered with a protocol error, which ends the
    // connection.
    if (!RoundTrip()) throw PlatformError(QStringLiteral("the compositor refused the lock; another program holds it"));
    CoverOutputs();
    if (!RoundTrip()) throw PlatformError(QStringLiteral("the compositor did not lock the session"));
    Locked = true;
}

void WaylandScreenLock::TakeLock() {
    if (!Manager) {
        TakeInputAndOverlay();
        return;
    }
    Lock = ext_session_lock_manager_v1_lock(Manager);
    ext_session_lock_v1_add_listener(Lock, &LockListener, this);
    CoverOutputs();
    // The compositor answers with "locked" once it has blanked every output, or with "finished"
    // when it will not lock (another locker holds the session).
    QElapsedTimer waited;
    waited.start();
    while (!Locked && !Refused) {
        wl_display_flush(Display);
        pollfd poll{wl_display_get_fd(Display), POLLIN, 0};
        if (::poll(&poll, 1, 200) > 0 && wl_display_dispatch(Display) < 0) break;
        if (waited.elapsed() > 10000) break;
    }
    if (Refused) throw PlatformError(QStringLiteral("the compositor refused the lock; another program holds it"));
    if (!Locked) throw PlatformError(QStringLiteral("the compositor did not lock the session"));
}

LockSurface* WaylandScreenLock::PrimarySurface() {
    for (LockSurface& surface : Surfaces)
        if (surface.Primary) return &surface;
    return nullptr;
}

void WaylandScreenLock::Configure(LockSurface& surface, uint32_t serial, uint32_t width, uint32_t height) {
    if (surface.Role)
        ext_session_lock_surface_v1_ack_configure(surface.Role, serial);
    else
        zwlr_layer_surface_v1_ack_configure(surface.Layer, serial);
    const QSize size{int(width), int(height)};
    if (size != surface.Size) {
        for (Buffer& buffer : surface.Buffers) {
            if (buffer.Handle) wl_buffer_destroy(buffer.Handle);
            if (buffer.Data) munmap(buffer.Data, buffer.Bytes);
            buffer = Buffer{};
        }
        surface.Size = size;
        surface.Frame = QImage();
        surface.Undamaged = QRegion();
        surface.Drawn = false;
    }
    surface.Configured = true;
    Changed = true;
    if (surface.Primary && Window) Window->resize(size);
    Draw(surface);
}

Buffer* WaylandScreenLock::FreeBuffer(LockSurface& surface) {
    for (Buffer& buffer : surface.Buffers) {
        if (buffer.Busy) continue;
        if (!buffer.Handle) {
            const int stride = surface.Size.width() * 4;
            buffer.Bytes = size_t(stride) * size_t(surface.Size.height());
            const int fd = memfd_create("glimmerhaven-lock", MFD_CLOEXEC);
            if (fd < 0) return nullptr;
            if (ftruncate(fd, off_t(buffer.Bytes)) != 0) {
                close(fd);
                return nullptr;
            }
            buffer.Data = mmap(nullptr, buffer.Bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (buffer.Data == MAP_FAILED) {
                buffer.Data = nullptr;
                close(fd);
                return nullptr;
            }
            wl_shm_pool* pool = wl_shm_create_pool(Shm, fd, int32_t(buffer.Bytes));
            buffer.Handle = wl_shm_pool_create_buffer(pool, 0, surface.Size.width(), surface.Size.height(), stride,
                                                      WL_SHM_FORMAT_XRGB8888);
            wl_shm_pool_destroy(pool);
            close(fd);
            wl_buffer_add_listener(buffer.Handle, &BufferListener, &buffer);
            buffer.Stale = QRect(QPoint(), surface.Size);
        }
        return &buffer;
    }
    return nullptr;
}

QRegion WaylandScreenLock::Render(LockSurface& surface) {
    const QSize size = surface.Size;
    if (surface.Next.size() != size) surface.Next = QImage(size, QImage::Format_RGB32);
    surface.Next.fill(Qt::black);
    if (surface.Primary && Window) {
        QPainter painter(&surface.Next);
        Window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != Window) {
            const QPoint place((size.width() - modal->width()) / 2, (size.height() - modal->height()) / 2);
            modal->render(&painter, place, QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    std::swap(surface.Frame, surface.Next);
    if (surface.Next.size() != size) return QRect(QPoint(), size);
    // Only what differs from the frame before goes to the compositor.
    return ChangedRect(surface.Frame, surface.Next);
}

void WaylandScreenLock::Draw(LockSurface& surface) {
    if (!surface.Configured || surface.Size.isEmpty()) return;
    // The black outputs need one frame; the primary one follows the show.
    if (!surface.Primary && surface.Drawn) return;
    if (surface.Primary && surface.Drawn) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!Changed && modal == ShownModal && ++FramesUnrendered < FramesBetweenRenders) return;
        Changed = false;
        ShownModal = modal;
        FramesUnrendered = 0;
    }
    const QRegion changed = Render(surface);
    surface.Undamaged += changed;
    for (Buffer& buffer : surface.Buffers) buffer.Stale += changed;
    if (surface.Drawn && surface.Undamaged.isEmpty()) return;
    // With both buffers still in the compositor's hands the changes wait for the next frame.
    Buffer* buffer = FreeBuffer(surface);
    if (!buffer) return;
    // The buffer is brought up to the frame where it is behind, which is where the frames since it
    // was last shown have changed.
    const int stride = surface.Size.width() * 4;
    auto* pixels = static_cast<uchar*>(buffer->Data);
    for (const QRect& rect : buffer->Stale.intersected(QRect(QPoint(), surface.Size))) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::memcpy(pixels + size_t(y) * size_t(stride) + size_t(rect.left()) * 4,
                        surface.Frame.constScanLine(y) + size_t(rect.left()) * 4, size_t(rect.width()) * 4);
    }
    buffer->Stale = QRegion();
    wl_surface_attach(surface.Surface, buffer->Handle, 0, 0);
    for (const QRect& rect : surface.Undamaged) wl_surface_damage(surface.Surface, rect.x(), rect.y(), rect.width(), rect.height());
    surface.Undamaged = QRegion();
    wl_surface_commit(surface.Surface);
    buffer->Busy = true;
    surface.Drawn = true;
}

void WaylandScreenLock::Dispatch() {
    if (wl_display_dispatch(Display) < 0) {
        // The compositor is gone, and with it the session: nothing is left to show or to unlock.
        Frames.stop();
        Notifier->setEnabled(false);
    }
}

void WaylandScreenLock::Cover(QWidget& window) {
    Window = &window;
    UpdateWatch = std::make_unique<RepaintWatch>(*this);
    qApp->installEventFilter(UpdateWatch.get());
    // The window is laid out and rendered like a shown one, but never becomes a window on screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    if (LockSurface* primary = PrimarySurface(); primary && !primary->Size.isEmpty())
        window.resize(primary->Size);
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        window.resize(screen->size());
    window.show();

    Notifier = new QSocketNotifier(wl_display_get_fd(Display), QSocketNotifier::Read);
    QObject::connect(Notifier, &QSocketNotifier::activated, Notifier, [this] { Dispatch(); });
    // Requests made anywhere are sent before the program waits for anything.
    Flushing = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                Notifier, [this] {
                                    wl_display_dispatch_pending(Display);
                                    wl_display_flush(Display);
                                });
    Frames.setInterval(FrameMilliseconds);
    QObject::connect(&Frames, &QTimer::timeout, Notifier, [this] {
        for (LockSurface& surface : Surfaces) Draw(surface);
        wl_display_flush(Display);
    });
    Frames.start();
    for (LockSurface& surface : Surfaces) Draw(surface);
    wl_display_flush(Display);
}

void WaylandScreenLock::Unlock() {
    if (!Display) return;
    if (InputInhibitor) {
        Frames.stop();
        Repeat.stop();
        for (LockSurface& surface : Surfaces) {
            if (surface.Layer) zwlr_layer_surface_v1_destroy(surface.Layer);
            surface.Layer = nullptr;
        }
        zwlr_input_inhibitor_v1_destroy(InputInhibitor);
        InputInhibitor = nullptr;
        wl_display_roundtrip(Display);
        return;
    }
    if (!Lock) return;
    Frames.stop();
    Repeat.stop();
    if (Locked) ext_session_lock_v1_unlock_and_destroy(Lock);
    else ext_session_lock_v1_destroy(Lock);
    Lock = nullptr;
    // The compositor has the request before the program ends.
    wl_display_roundtrip(Display);
}

}  // namespace WaylandLock


std::unique_ptr<SessionLock> SessionLock::Take() {
    auto lock = std::make_unique<WaylandLock::WaylandScreenLock>();
    lock->Connect();
    lock->TakeLock();
    return lock;
}

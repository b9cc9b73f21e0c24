/*
 * Asks the Wayland compositor, over Qt's own connection, not to go idle while the given window's
 * surface is shown. The constructor does all the work in one pass: it finds the compositor's
 * inhibit manager through a registry on a private queue, creates the inhibitor and stores the
 * state last. An earlier return leaves the object inactive, and nothing tries again later.
 */
#include "platform/IdleInhibitor.h"

#include "idle-inhibit-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>

// Qt's own connection to the compositor is used (the inhibitor must name the show's surface, which
// exists only there), with an event queue of our own so that Qt's dispatching never sees our
// objects and ours never sees Qt's.
struct IdleInhibitor::State {
    wl_event_queue* Queue = nullptr;
    wl_display* DisplayOnQueue = nullptr;
    wl_registry* Registry = nullptr;
    zwp_idle_inhibit_manager_v1* Manager = nullptr;
    zwp_idle_inhibitor_v1* Inhibitor = nullptr;

    // Proxies go before the queue they are attached to, which libwayland requires; the null tests
    // let a half-built state be torn down after an early return.
    ~State() {
        if (Inhibitor) zwp_idle_inhibitor_v1_destroy(Inhibitor);
        if (Manager) zwp_idle_inhibit_manager_v1_destroy(Manager);
        if (Registry) wl_registry_destroy(Registry);
        if (DisplayOnQueue) wl_proxy_wrapper_destroy(DisplayOnQueue);
        if (Queue) wl_event_queue_destroy(Queue);
    }
};

namespace {

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    // data is the address of State::Manager, not of the State itself.
    auto* state = static_cast<zwp_idle_inhibit_manager_v1**>(data);
    if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0 && !*state)
        *state = static_cast<zwp_idle_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener RegistryListener{Global, GlobalRemove};

}  // namespace

IdleInhibitor::IdleInhibitor(QWindow& window, QObject* parent) : QObject(parent) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native) return;
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
    if (!display || !surface) return;
    auto state = std::make_unique<State>();
    state->Queue = wl_display_create_queue(display);
    // Created through a wrapper that carries the private queue, the registry is on that queue from
    // birth; moved there afterwards, its first events could already have been dispatched on Qt's.
    state->DisplayOnQueue = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(state->DisplayOnQueue), state->Queue);
    state->Registry = wl_display_get_registry(state->DisplayOnQueue);
    wl_registry_add_listener(state->Registry, &RegistryListener, &state->Manager);
    // The roundtrip runs Global for the globals announced so far, so Manager is settled when it
    // returns.
    if (wl_display_roundtrip_queue(display, state->Queue) < 0 || !state->Manager) return;
    state->Inhibitor = zwp_idle_inhibit_manager_v1_create_inhibitor(state->Manager, surface);
    wl_display_flush(display);
    Wayland = std::move(state);
}

IdleInhibitor::~IdleInhibitor() = default;

bool IdleInhibitor::Active() const { return Wayland && Wayland->Inhibitor; }

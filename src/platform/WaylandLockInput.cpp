#include "platform/WaylandScreenLock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSocketNotifier>

#include <unistd.h>

#include <algorithm>

// The lock surfaces' input, handed to the show's window (or the modal dialog over it) as Qt events.
namespace WaylandLock {

namespace {

void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
        static_cast<WaylandScreenLock*>(data)->Keymap.Load(fd, size);
    else
        close(fd);
}
void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) { static_cast<WaylandScreenLock*>(data)->KeyboardLeft(); }
void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    static_cast<WaylandScreenLock*>(data)->Key(key, state);
}
void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
    static_cast<WaylandScreenLock*>(data)->Keymap.SetModifiers(depressed, latched, locked, group);
}
void OnRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    static_cast<WaylandScreenLock*>(data)->RepeatInfo(rate, delay);
}
const wl_keyboard_listener KeyboardListener{OnKeymap, OnKeyboardEnter, OnKeyboardLeave, OnKey, OnModifiers, OnRepeatInfo};

void OnPointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface*, wl_fixed_t, wl_fixed_t) {
    static_cast<WaylandScreenLock*>(data)->Entered(serial);
}
void OnPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void OnPointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {
    static_cast<WaylandScreenLock*>(data)->PointerMoved();
}
void OnPointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) static_cast<WaylandScreenLock*>(data)->Clicked();
}
void OnPointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnPointerFrame(void*, wl_pointer*) {}
void OnPointerAxisSource(void*, wl_pointer*, uint32_t) {}
void OnPointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnPointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void OnPointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener PointerListener{OnPointerEnter, OnPointerLeave,      OnPointerMotion,    OnPointerButton,
                                          OnPointerAxis,  OnPointerFrame,      OnPointerAxisSource, OnPointerAxisStop,
                                          OnPointerAxisDiscrete, OnPointerAxisValue120};

void OnSeatCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto* lock = static_cast<WaylandScreenLock*>(data);
    // A keyboard or pointer that leaves the seat leaves its objects inert: they are given back, and
    // made anew when one comes again (a plugged keyboard, a virtual one).
    if (!(capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && lock->Keyboard) {
        lock->KeyboardLeft();
        wl_keyboard_release(lock->Keyboard);
        lock->Keyboard = nullptr;
    }
    if (!(capabilities & WL_SEAT_CAPABILITY_POINTER) && lock->Pointer) {
        wl_pointer_release(lock->Pointer);
        lock->Pointer = nullptr;
    }
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !lock->Keyboard) {
        lock->Keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(lock->Keyboard, &KeyboardListener, lock);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !lock->Pointer) {
        lock->Pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(lock->Pointer, &PointerListener, lock);
    }
}
void OnSeatName(void*, wl_seat*, const char*) {}

}  // namespace

const wl_seat_listener SeatListener{OnSeatCapabilities, OnSeatName};

void WaylandScreenLock::Deliver(std::function<void(QWidget& target)> deliver) {
    // After the Wayland callback has returned: the input may open the password prompt, whose own
    // event loop dispatches this connection again.
    QTimer::singleShot(0, Notifier, [this, deliver = std::move(deliver)] {
        if (!Window) return;
        deliver(*Window);
    });
}

void WaylandScreenLock::Key(uint32_t code, uint32_t state) {
    const bool pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    // Wayland leaves repeating a held key to the client: the compositor sends one press.
    if (pressed && RepeatRate > 0 && Keymap.Repeats(code)) {
        RepeatCode = code;
        Repeat.start(std::max(0, RepeatDelay));
    } else if (!pressed && code == RepeatCode) {
        RepeatCode = 0;
        Repeat.stop();
    }
    DeliverKey(code, pressed, false);
}

void WaylandScreenLock::RepeatInfo(int32_t rate, int32_t delay) {
    RepeatRate = rate;
    RepeatDelay = delay;
    if (rate <= 0) KeyboardLeft();
}

void WaylandScreenLock::KeyboardLeft() {
    RepeatCode = 0;
    Repeat.stop();
}

void WaylandScreenLock::DeliverKey(uint32_t code, bool pressed, bool repeated) {
    const WaylandKeymap::Key key = Keymap.Translate(code);
    const QEvent::Type type = pressed ? QEvent::KeyPress : QEvent::KeyRelease;
    Deliver([key, type, repeated](QWidget& window) {
        // A modal dialog over the show takes the keys, in the field that has its focus; so does a
        // prompt drawn inside the show's own window (the part of it that has the focus).
        QWidget* target = &window;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window)
            target = modal->focusWidget() ? modal->focusWidget() : modal;
        else if (QWidget* focus = window.focusWidget(); focus && focus != &window && focus->isVisible())
            target = focus;
        QKeyEvent event(type, key.QtKey, key.Modifiers, key.Text, repeated);
        QCoreApplication::sendEvent(target, &event);
    });
}

void WaylandScreenLock::PointerMoved() {
    Deliver([](QWidget& window) {
        if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != &window) return;
        const QPointF centre(window.width() / 2.0, window.height() / 2.0);
        QMouseEvent event(QEvent::MouseMove, centre, window.mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    });
}

void WaylandScreenLock::Clicked() {
    Deliver([](QWidget& window) {
        if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != &window) return;
        const QPointF centre(window.width() / 2.0, window.height() / 2.0);
        QMouseEvent event(QEvent::MouseButtonPress, centre, window.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    });
}

void WaylandScreenLock::Entered(uint32_t serial) {
    // The show's pointer is hidden over the lock surfaces.
    if (Pointer) wl_pointer_set_cursor(Pointer, serial, nullptr, 0, 0);
}

}  // namespace WaylandLock

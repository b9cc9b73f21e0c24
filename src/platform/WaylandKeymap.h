#pragma once

#include <QString>
#include <Qt>

#include <cstdint>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

// The keyboard map a Wayland compositor sends with its keyboard, turning its key codes into the
// keys and text Qt's widgets expect (the password field needs the text the user typed).
class WaylandKeymap {
public:
    WaylandKeymap();
    ~WaylandKeymap();
    WaylandKeymap(const WaylandKeymap&) = delete;
    WaylandKeymap& operator=(const WaylandKeymap&) = delete;

    // The map from the compositor: size bytes of text in file descriptor fd, which is closed.
    bool Load(int fd, uint32_t size);
    void SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

    struct Key {
        int QtKey = Qt::Key_unknown;
        Qt::KeyboardModifiers Modifiers;
        QString Text;
    };
    // The key with Wayland's key code (an evdev code).
    Key Translate(uint32_t code) const;
    // Whether holding the key down types it again and again (letters, Backspace; not Shift).
    bool Repeats(uint32_t code) const;

private:
    xkb_context* Context = nullptr;
    xkb_keymap* Map = nullptr;
    xkb_state* State = nullptr;
};

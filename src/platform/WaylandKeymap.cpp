/*
 * Compiles the keymap text a compositor sends into an xkbcommon map and state, then uses them to
 * turn key codes into Qt keys, modifiers and text. Load has to succeed first: until then Translate
 * gives an unknown key without text, SetModifiers does nothing and Repeats is false. Translate
 * only reads the state, so its result depends on the modifiers and layout group last passed to
 * SetModifiers.
 */
#include "platform/WaylandKeymap.h"

#include <xkbcommon/xkbcommon.h>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

WaylandKeymap::WaylandKeymap() : Context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

WaylandKeymap::~WaylandKeymap() {
    if (State) xkb_state_unref(State);
    if (Map) xkb_keymap_unref(Map);
    if (Context) xkb_context_unref(Context);
}

bool WaylandKeymap::Load(int fd, uint32_t size) {
    // Mapping zero bytes is an error, so an empty keymap takes the same failure path as a failed
    // mmap.
    void* text = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    // The mapping outlives the descriptor, so closing here covers the failure returns as well.
    close(fd);
    if (text == MAP_FAILED || !Context) return false;
    // The text is usually sent with its terminating zero, which xkbcommon does not want; some
    // senders leave it out.
    const char* keymap = static_cast<const char*>(text);
    xkb_keymap* map = xkb_keymap_new_from_buffer(Context, keymap, strnlen(keymap, size), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    // A text that does not compile leaves the previous map and state in use.
    if (!map) return false;
    if (State) xkb_state_unref(State);
    if (Map) xkb_keymap_unref(Map);
    Map = map;
    // The new state starts with no modifiers held and the first group, until the next
    // SetModifiers.
    State = xkb_state_new(Map);
    return State != nullptr;
}

void WaylandKeymap::SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
    if (State) xkb_state_update_mask(State, depressed, latched, locked, 0, 0, group);
}

WaylandKeymap::Key WaylandKeymap::Translate(uint32_t code) const {
    Key key;
    if (!State) return key;
    // X11's key codes, which xkbcommon uses, are the evdev codes plus 8.
    const xkb_keycode_t keycode = code + 8;
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(State, keycode);
    if (xkb_state_mod_name_is_active(State, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0)
        key.Modifiers |= Qt::ShiftModifier;
    if (xkb_state_mod_name_is_active(State, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0)
        key.Modifiers |= Qt::ControlModifier;
    if (xkb_state_mod_name_is_active(State, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0)
        key.Modifiers |= Qt::AltModifier;
    // Keys matched here return with Text empty; the rest get their text below.
    switch (sym) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: key.QtKey = Qt::Key_Return; return key;
    case XKB_KEY_Escape: key.QtKey = Qt::Key_Escape; return key;
    case XKB_KEY_BackSpace: key.QtKey = Qt::Key_Backspace; return key;
    case XKB_KEY_Delete: key.QtKey = Qt::Key_Delete; return key;
    case XKB_KEY_Tab: key.QtKey = Qt::Key_Tab; return key;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: key.QtKey = Qt::Key_Left; return key;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: key.QtKey = Qt::Key_Right; return key;
    // The show's own keys move through it on the lock as in a window.
    case XKB_KEY_Prior:
    case XKB_KEY_KP_Prior: key.QtKey = Qt::Key_PageUp; return key;
    case XKB_KEY_Next:
    case XKB_KEY_KP_Next: key.QtKey = Qt::Key_PageDown; return key;
    case XKB_KEY_Pause: key.QtKey = Qt::Key_Pause; return key;
    case XKB_KEY_Home: key.QtKey = Qt::Key_Home; return key;
    case XKB_KEY_End: key.QtKey = Qt::Key_End; return key;
    default: break;
    }
    char text[64] = {};
    const int length = xkb_state_key_get_utf8(State, keycode, text, sizeof text);
    // Control characters, below 0x20, are kept out of Text.
    if (length > 0 && static_cast<unsigned char>(text[0]) >= 0x20) {
        key.Text = QString::fromUtf8(text, length);
        // Qt's codes for Latin letters are their capitals: "a" stays as Text while QtKey becomes
        // 0x41, Qt::Key_A.
        key.QtKey = key.Text.at(0).toUpper().unicode();
    }
    return key;
}

bool WaylandKeymap::Repeats(uint32_t code) const { return Map && xkb_keymap_key_repeats(Map, code + 8) == 1; }

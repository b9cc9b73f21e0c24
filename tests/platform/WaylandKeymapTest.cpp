// The Wayland lock's key map: the keys the show moves through with arrive as the keys Qt's
// widgets know, so that they work on the compositor's lock as in a window.
#include "platform/WaylandKeymap.h"

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon.h>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

// A compositor's map: the US layout, as text in a file descriptor.
bool LoadUsLayout(WaylandKeymap& keymap) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* map = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!map) {
        xkb_context_unref(context);
        return false;
    }
    char* text = xkb_keymap_get_as_string(map, XKB_KEYMAP_FORMAT_TEXT_V1);
    const uint32_t size = uint32_t(strlen(text) + 1);
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    const bool written = fd >= 0 && write(fd, text, size) == ssize_t(size);
    free(text);
    xkb_keymap_unref(map);
    xkb_context_unref(context);
    return written && keymap.Load(fd, size);
}

TEST(WaylandKeymap, TheShowsKeysAndOthers) {
    WaylandKeymap keymap;
    ASSERT_TRUE(LoadUsLayout(keymap));
    const struct {
        uint32_t Code;
        int QtKey;
    } keys[] = {{KEY_RIGHT, Qt::Key_Right}, {KEY_LEFT, Qt::Key_Left},     {KEY_PAGEDOWN, Qt::Key_PageDown},
                {KEY_PAGEUP, Qt::Key_PageUp}, {KEY_PAUSE, Qt::Key_Pause}, {KEY_P, Qt::Key_P},
                {KEY_ESC, Qt::Key_Escape},    {KEY_A, Qt::Key_A},         {KEY_ENTER, Qt::Key_Return}};
    for (const auto& k : keys) EXPECT_EQ(keymap.Translate(k.Code).QtKey, k.QtKey) << k.Code;
    EXPECT_EQ(keymap.Translate(KEY_P).Text, "p");  // a password's first letter
    EXPECT_TRUE(keymap.Translate(KEY_PAUSE).Text.isEmpty());
}

}  // namespace

// A pointer for a headless Wayland compositor, which has none: made through wlroots' virtual
// pointer, it goes to a place of the screen and then clicks or makes small moves there.
//   wayland_pointer X Y WIDTH HEIGHT click
//   wayland_pointer X Y WIDTH HEIGHT moves N
//   wayland_pointer X Y WIDTH HEIGHT sweep N DX    (N moves of DX pixels to the right, 40 ms apart)
// X, Y is a point of the whole screen area WIDTH x HEIGHT (all outputs side by side).
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static struct wl_seat* seat;
static struct zwlr_virtual_pointer_manager_v1* manager;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now(void) {
    struct timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return (uint32_t)(time.tv_sec * 1000 + time.tv_nsec / 1000000);
}

int main(int argc, char** argv) {
    if (argc < 6) {
        fprintf(stderr, "usage: wayland_pointer X Y WIDTH HEIGHT click|moves N|sweep N DX\n");
        return 2;
    }
    const uint32_t x = (uint32_t)atoi(argv[1]), y = (uint32_t)atoi(argv[2]);
    const uint32_t width = (uint32_t)atoi(argv[3]), height = (uint32_t)atoi(argv[4]);
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wayland_pointer: no compositor\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!seat || !manager) {
        fprintf(stderr, "wayland_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    wl_display_roundtrip(display);
    // The seat has a pointer only from now on, and clients bind it when the seat tells them.
    usleep(300 * 1000);
    zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), x, y, width, height);
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    usleep(200 * 1000);
    if (strcmp(argv[5], "click") == 0) {
        zwlr_virtual_pointer_v1_button(pointer, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
        usleep(50 * 1000);
        zwlr_virtual_pointer_v1_button(pointer, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
    } else if (strcmp(argv[5], "moves") == 0 && argc > 6) {
        const int moves = atoi(argv[6]);
        for (int i = 0; i < moves; ++i) {
            // Back and forth by one pixel: the pointer stays where it was put.
            zwlr_virtual_pointer_v1_motion(pointer, now(), wl_fixed_from_int(i % 2 ? -1 : 1), 0);
            zwlr_virtual_pointer_v1_frame(pointer);
            wl_display_roundtrip(display);
            usleep(30 * 1000);
        }
    } else if (strcmp(argv[5], "sweep") == 0 && argc > 7) {
        // A hand moving the mouse along: one motion of DX pixels every 40 ms.
        const int moves = atoi(argv[6]), dx = atoi(argv[7]);
        for (int i = 0; i < moves; ++i) {
            zwlr_virtual_pointer_v1_motion(pointer, now(), wl_fixed_from_int(dx), 0);
            zwlr_virtual_pointer_v1_frame(pointer);
            wl_display_roundtrip(display);
            usleep(40 * 1000);
        }
    } else {
        fprintf(stderr, "wayland_pointer: click, moves N or sweep N DX\n");
        return 2;
    }
    wl_display_roundtrip(display);
    usleep(300 * 1000);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}

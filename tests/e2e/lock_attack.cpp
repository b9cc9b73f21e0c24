// Another client of the session attacking a locked show, for the lock tests on a real X server:
//   lock_attack --lower ID      lowers window ID to the bottom of its siblings (XLowerWindow)
//   lock_attack --cover RRGGBB MS [--bypass] [--focus]
//                               maps a window of that colour over the whole screen (managed by the
//                               window manager, or past it with --bypass), prints "ready", and then
//                               raises it again every MS milliseconds (and gives it the keyboard
//                               focus with --focus) until it is killed
//   lock_attack --hold-pointer  grabs the pointer alone on the root window, prints "held", and keeps
//                               it until it is killed
//   lock_attack --cover-time [--grabbed] PROGRAM ARGS...
//                               starts PROGRAM and prints the milliseconds from its start until the
//                               centre of the screen no longer shows what it showed before (and,
//                               with --grabbed, another client can take neither the keyboard nor the
//                               pointer); the program and all it started are killed then. Fails
//                               when the program ends first or nothing changes within 10 s
//   lock_attack --stop-at-cover PROGRAM ARGS...
//                               starts PROGRAM, stops it (SIGSTOP) as soon as the centre of every
//                               X screen is black, prints "stopped PID", and ends with PROGRAM's
//                               status once it has ended (continued by the caller)
//   lock_attack --screens       prints how many X screens the display has
//   lock_attack --find TITLE    prints the id of the viewable window titled TITLE among the root's
//                               children or, where the server has the Composite extension, the
//                               overlay window's (where a lock draws); fails when there is none
#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

bool Titled(xcb_connection_t* c, xcb_window_t window, const char* title) {
    xcb_get_property_reply_t* name =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
    bool same = false;
    if (name) {
        const int length = xcb_get_property_value_length(name);
        same = length == int(std::strlen(title)) && std::memcmp(xcb_get_property_value(name), title, length) == 0;
        std::free(name);
    }
    if (!same) return false;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

xcb_window_t ChildTitled(xcb_connection_t* c, xcb_window_t parent, const char* title) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (!tree) return XCB_NONE;
    xcb_window_t found = XCB_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
        if (Titled(c, children[i], title)) found = children[i];
    std::free(tree);
    return found;
}

}  // namespace

uint32_t CentrePixel(xcb_connection_t* c, const xcb_screen_t* screen) {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(screen->width_in_pixels / 2),
                      int16_t(screen->height_in_pixels / 2), 1, 1, ~0u),
        nullptr);
    const uint32_t pixel = image ? *reinterpret_cast<const uint32_t*>(xcb_get_image_data(image)) & 0xFFFFFF : 0xFFFFFFFF;
    std::free(image);
    return pixel;
}

bool BothHeldElsewhere(xcb_connection_t* c, xcb_window_t root) {
    xcb_grab_keyboard_reply_t* keyboard = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    xcb_grab_pointer_reply_t* pointer = xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                         XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    const bool held = keyboard && pointer && keyboard->status == XCB_GRAB_STATUS_ALREADY_GRABBED &&
                      pointer->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    std::free(keyboard);
    std::free(pointer);
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_flush(c);
    return held;
}

// Every process that carries mark in its environment: a program's children keep it whatever
// group or session they move to (xsecurelock's start sessions of their own, and leave placeholder
// processes behind that live for a day).
void KillMarked(const std::string& mark) {
    for (int round = 0; round < 3; ++round) {
        DIR* processes = opendir("/proc");
        if (!processes) return;
        while (const dirent* entry = readdir(processes)) {
            const pid_t pid = pid_t(std::atoi(entry->d_name));
            if (pid <= 0 || pid == getpid()) continue;
            std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
            const std::string environment((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (environment.find(mark + '\0') != std::string::npos) kill(pid, SIGKILL);
        }
        closedir(processes);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int main(int argc, char* argv[]) {
    if (argc < 2) return 64;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "lock_attack: no X server\n");
        return 70;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (std::strcmp(argv[1], "--screens") == 0) {
        std::printf("%d\n", xcb_setup_roots_length(xcb_get_setup(c)));
        return 0;
    }
    if (std::strcmp(argv[1], "--find") == 0 && argc == 3) {
        xcb_window_t found = ChildTitled(c, screen->root, argv[2]);
        const xcb_query_extension_reply_t* composite = xcb_get_extension_data(c, &xcb_composite_id);
        if (!found && composite && composite->present) {
            std::free(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
            xcb_composite_get_overlay_window_reply_t* overlay = xcb_composite_get_overlay_window_reply(
                c, xcb_composite_get_overlay_window(c, screen->root), nullptr);
            if (overlay) found = ChildTitled(c, overlay->overlay_win, argv[2]);
            std::free(overlay);
            xcb_composite_release_overlay_window(c, screen->root);
        }
        xcb_disconnect(c);
        if (!found) return 1;
        std::printf("0x%x\n", found);
        return 0;
    }
    if (std::strcmp(argv[1], "--hold-pointer") == 0) {
        for (;;) {
            xcb_grab_pointer_reply_t* grab = xcb_grab_pointer_reply(
                c,
                xcb_grab_pointer(c, 0, screen->root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                                 XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                nullptr);
            const bool held = grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
            std::free(grab);
            if (held) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::printf("held\n");
        std::fflush(stdout);
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (std::strcmp(argv[1], "--cover-time") == 0 && argc >= 3) {
        int first = 2;
        const bool grabbed = std::strcmp(argv[2], "--grabbed") == 0;
        if (grabbed) ++first;
        if (first >= argc) return 64;
        const uint32_t before = CentrePixel(c, screen);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            // Marked, so that whatever it starts goes with it; nothing of it keeps this program's
            // output open.
            setsid();
            setenv("GH_COVER_TIME_RUN", std::to_string(getppid()).c_str(), 1);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
            execvp(argv[first], argv + first);
            _exit(127);
        }
        bool covered = false;
        for (;;) {
            if (CentrePixel(c, screen) != before && (!grabbed || BothHeldElsewhere(c, screen->root))) {
                covered = true;
                break;
            }
            if (waitpid(child, nullptr, WNOHANG) == child) {
                KillMarked("GH_COVER_TIME_RUN=" + std::to_string(getpid()));
                std::fprintf(stderr, "lock_attack: %s ended before the screen was covered\n", argv[first]);
                return 1;
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) break;
        }
        const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        KillMarked("GH_COVER_TIME_RUN=" + std::to_string(getpid()));
        waitpid(child, nullptr, 0);
        if (!covered) {
            std::fprintf(stderr, "lock_attack: %s did not cover the screen within 10 s\n", argv[first]);
            return 1;
        }
        std::printf("%.1f\n", took);
        return 0;
    }
    if (std::strcmp(argv[1], "--stop-at-cover") == 0 && argc >= 3) {
        const pid_t child = fork();
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // goes with this program, as a test's clean-up expects
            execvp(argv[2], argv + 2);
            _exit(127);
        }
        // Every screen's centre black: only a cover that comes before Qt's windows is caught this
        // early. Looking takes no grab, so the lock's own grabs are never in the way.
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            bool black = true;
            for (auto each = xcb_setup_roots_iterator(xcb_get_setup(c)); each.rem && black; xcb_screen_next(&each))
                black = CentrePixel(c, each.data) == 0;
            if (black) break;
            if (waitpid(child, nullptr, WNOHANG) == child) {
                std::fprintf(stderr, "lock_attack: %s ended before the screens were black\n", argv[2]);
                return 1;
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
                kill(child, SIGKILL);
                std::fprintf(stderr, "lock_attack: the screens were not black within 10 s\n");
                return 1;
            }
        }
        kill(child, SIGSTOP);
        std::printf("stopped %d\n", int(child));
        std::fflush(stdout);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::strcmp(argv[1], "--lower") == 0 && argc == 3) {
        const auto window = xcb_window_t(std::strtoul(argv[2], nullptr, 0));
        const uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        xcb_flush(c);
        xcb_disconnect(c);
        return 0;
    }
    if (std::strcmp(argv[1], "--cover") == 0 && argc >= 4) {
        const auto colour = uint32_t(std::strtoul(argv[2], nullptr, 16));
        const int ms = std::atoi(argv[3]);
        bool bypass = false, focus = false;
        for (int i = 4; i < argc; ++i) {
            if (std::strcmp(argv[i], "--bypass") == 0) bypass = true;
            if (std::strcmp(argv[i], "--focus") == 0) focus = true;
        }
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t values[] = {colour, bypass ? 1u : 0u};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        const char title[] = "Attacker";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1, title);
        xcb_map_window(c, window);
        xcb_flush(c);
        std::printf("ready 0x%x\n", window);
        std::fflush(stdout);
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        for (;;) {
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            if (focus) xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
            xcb_clear_area(c, 0, window, 0, 0, 0, 0);
            xcb_flush(c);
            if (xcb_connection_has_error(c)) return 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    }
    return 64;
}

// Another client on the same X server, for the tests of a locked show:
//   grab_input --try          tries to grab the keyboard and the pointer on the root window and
//                             prints what the server answered, for example
//                             "keyboard=AlreadyGrabbed pointer=AlreadyGrabbed"; lets go at once
//   grab_input --hold SECONDS grabs the keyboard on the root window (waiting for it while another
//                             client holds it), prints "held", keeps it SECONDS seconds (0: until
//                             it is killed), then lets go and prints "released"
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

const char* StatusName(int status) {
    switch (status) {
    case XCB_GRAB_STATUS_SUCCESS: return "GrabSuccess";
    case XCB_GRAB_STATUS_ALREADY_GRABBED: return "AlreadyGrabbed";
    case XCB_GRAB_STATUS_INVALID_TIME: return "GrabInvalidTime";
    case XCB_GRAB_STATUS_NOT_VIEWABLE: return "GrabNotViewable";
    case XCB_GRAB_STATUS_FROZEN: return "GrabFrozen";
    default: return "NoReply";
    }
}

int GrabKeyboard(xcb_connection_t* c, xcb_window_t root) {
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const int status = reply ? reply->status : -1;
    std::free(reply);
    return status;
}

int GrabPointer(xcb_connection_t* c, xcb_window_t root) {
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                         XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    const int status = reply ? reply->status : -1;
    std::free(reply);
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return 64;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "grab_input: no X server\n");
        return 70;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (std::strcmp(argv[1], "--try") == 0) {
        const int keyboard = GrabKeyboard(c, root);
        const int pointer = GrabPointer(c, root);
        std::printf("keyboard=%s pointer=%s\n", StatusName(keyboard), StatusName(pointer));
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        xcb_flush(c);
        xcb_disconnect(c);
        return 0;
    }
    if (std::strcmp(argv[1], "--hold") == 0 && argc == 3) {
        const double seconds = std::atof(argv[2]);
        while (GrabKeyboard(c, root) != XCB_GRAB_STATUS_SUCCESS)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::printf("held\n");
        std::fflush(stdout);
        if (seconds <= 0)
            for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
        std::printf("released\n");
        std::fflush(stdout);
        xcb_disconnect(c);
        return 0;
    }
    return 64;
}

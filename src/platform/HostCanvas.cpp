#include "platform/HostCanvas.h"

#include "platform/X11Connection.h"
#include "platform/X11Pictures.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QImage>

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Whether the screen's own windows hold their pixels as the program's 32-bit pictures do: four
// bytes a pixel, blue first, red in the third byte. Then a picture goes to the server as it is.
bool HoldsPicturePixels(xcb_connection_t* c, const xcb_screen_t& screen) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (screen.root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    bool fourBytes = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) fourBytes = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!fourBytes) return false;
    for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen.root_visual)
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                       v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
    return false;
}

class X11HostCanvas : public HostCanvas, private QAbstractNativeEventFilter {
public:
    X11HostCanvas(X11Connection& x11, bool qtsOwn) : X11(x11), QtsOwn(qtsOwn) {}

    ~X11HostCanvas() override {
        if (QtsOwn && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
        Picture = QImage();
        // Once Qt's connection is gone the server has let go of everything made on it.
        if (!QtsOwn || X11Connection::OfQt() == &X11) {
            xcb_connection_t* c = X11.Xcb();
            if (Segment) xcb_shm_detach(c, Segment);
            if (Gc) xcb_free_gc(c, Gc);
            // The host may have gone first and taken the canvas with it: that error is nobody's.
            if (Window) X11.Check(xcb_destroy_window_checked(c, Window));
        }
        if (Pixels) shmdt(Pixels);
    }

    bool Make(xcb_window_t host, QSize size, const xcb_screen_t& screen, bool sharedMemory) {
        xcb_connection_t* c = X11.Xcb();
        Size = size.expandedTo(QSize(1, 1));
        Window = xcb_generate_id(c);
        // The screen's own visual and colour map, whatever the host's are: the pictures' pixels go
        // in as they are. Black behind them; only exposures are asked for, so every click and key
        // still goes to the host.
        const uint32_t values[] = {screen.black_pixel, 0, XCB_GRAVITY_NORTH_WEST, XCB_EVENT_MASK_EXPOSURE,
                                   screen.default_colormap};
        const X11Error made = X11.Check(xcb_create_window_checked(
            c, screen.root_depth, Window, host, 0, 0, uint16_t(Size.width()), uint16_t(Size.height()), 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
            XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values));
        if (made) {
            Window = 0;
            return false;
        }
        Gc = xcb_generate_id(c);
        const uint32_t noExposures = 0;
        xcb_create_gc(c, Gc, Window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        Depth = screen.root_depth;
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
        Shared = sharedMemory && shm && shm->present;
        if (QtsOwn) QCoreApplication::instance()->installNativeEventFilter(this);
        xcb_map_window(c, Window);
        X11.Flush();
        return true;
    }

    quint32 Id() const override { return Window; }

    void Resize(QSize size) override {
        Size = size.expandedTo(QSize(1, 1));
        const uint32_t values[] = {uint32_t(Size.width()), uint32_t(Size.height())};
        xcb_configure_window(X11.Xcb(), Window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        X11.Flush();
        Picture = QImage();
    }

    void Put(const QImage& frame, const QRect& rectangle) override {
        if (frame.format() != QImage::Format_RGB32 || frame.isNull()) return;
        QRect part = rectangle.intersected(frame.rect());
        if (Picture.size() != frame.size()) {
            if (!Hold(frame.size())) return;
            part = frame.rect();
        }
        if (part.isEmpty()) return;
        // The server may still be reading the shared memory for the last put: it has once it answers.
        if (InFlight) X11.Await(xcb_get_input_focus_reply, xcb_get_input_focus(X11.Xcb()));
        InFlight = false;
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(Picture.scanLine(y) + size_t(part.x()) * 4, frame.constScanLine(y) + size_t(part.x()) * 4,
                        size_t(part.width()) * 4);
        Send(part);
    }

    const QImage& Shown() const override { return Picture; }

private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_EXPOSE) return false;
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        if (expose->window != Window) return false;
        Lost |= QRect(expose->x, expose->y, expose->width, expose->height);
        // The server says how many more of the same exposure follow: the picture goes once.
        if (expose->count == 0) Send(std::exchange(Lost, QRect()).intersected(Picture.rect()));
        return true;
    }

    // A picture of size to put from: in memory the server reads where it can, else an ordinary one.
    bool Hold(QSize size) {
        Picture = QImage();
        const size_t bytes = size_t(size.width()) * 4 * size_t(size.height());
        if (Shared && (bytes <= Capacity || Attach(bytes))) {
            Picture = QImage(Pixels, size.width(), size.height(), qsizetype(size.width()) * 4, QImage::Format_RGB32);
            return true;
        }
        Shared = false;
        Picture = QImage(size, QImage::Format_RGB32);
        return !Picture.isNull();
    }

    bool Attach(size_t bytes) {
        xcb_connection_t* c = X11.Xcb();
        if (InFlight) X11.Await(xcb_get_input_focus_reply, xcb_get_input_focus(c));
        InFlight = false;
        if (Segment) xcb_shm_detach(c, std::exchange(Segment, 0));
        if (Pixels) shmdt(std::exchange(Pixels, nullptr));
        Capacity = 0;
        const std::optional<X11SharedMemory> memory = AttachSharedMemory(X11, bytes);
        if (!memory) return false;
        Pixels = memory->Pixels;
        Segment = memory->Segment;
        Capacity = bytes;
        return true;
    }

    // Rectangle of the picture to the window: one request through shared memory, or bands of rows
    // that each fit in one request over the connection itself.
    void Send(const QRect& part) {
        if (part.isEmpty() || Picture.isNull()) return;
        xcb_connection_t* c = X11.Xcb();
        if (Segment && Picture.constBits() == Pixels) {
            xcb_shm_put_image(c, Window, Gc, uint16_t(Picture.width()), uint16_t(Picture.height()), uint16_t(part.x()),
                              uint16_t(part.y()), uint16_t(part.width()), uint16_t(part.height()), int16_t(part.x()),
                              int16_t(part.y()), Depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, Segment, 0);
            InFlight = true;
        } else {
            PutRows(X11, Window, Gc, Depth, Picture, part, part.topLeft());
        }
        X11.Flush();
    }

    X11Connection& X11;
    const bool QtsOwn;
    xcb_window_t Window = 0;
    xcb_gcontext_t Gc = 0;
    uint8_t Depth = 24;
    QSize Size;
    QImage Picture;  // what the canvas shows; over the shared memory where the server reads it
    bool Shared = false;
    xcb_shm_seg_t Segment = 0;
    uchar* Pixels = nullptr;
    size_t Capacity = 0;
    bool InFlight = false;
    QRect Lost;
};

}  // namespace

std::unique_ptr<HostCanvas> HostCanvas::Into(quint32 host, QSize size, X11Connection* x11, bool sharedMemory) {
    const bool qtsOwn = !x11;
    if (!x11) x11 = X11Connection::OfQt();
    if (!x11 || host == 0 || xcb_connection_has_error(x11->Xcb())) return nullptr;
    xcb_connection_t* c = x11->Xcb();
    // The screen the host is on.
    const auto geometry = x11->Await(xcb_get_geometry_reply, xcb_get_geometry(c, host));
    if (!geometry) return nullptr;
    const xcb_screen_t* screen = nullptr;
    for (auto s = xcb_setup_roots_iterator(xcb_get_setup(c)); s.rem; xcb_screen_next(&s))
        if (s.data->root == geometry->root) screen = s.data;
    if (!screen || !HoldsPicturePixels(c, *screen)) return nullptr;
    auto canvas = std::make_unique<X11HostCanvas>(*x11, qtsOwn);
    if (!canvas->Make(host, size, *screen, sharedMemory)) return nullptr;
    return canvas;
}

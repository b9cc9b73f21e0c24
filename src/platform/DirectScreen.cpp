#include "platform/DirectScreen.h"

#include "platform/X11Connection.h"
#include "platform/X11Pictures.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Whether windows of this depth and visual hold their pixels as the 32-bit pixels of the persistent
// pictures do: four bytes a pixel, blue first, red in the third byte.
bool SameLayout(xcb_connection_t* c, uint8_t depth, xcb_visualid_t visual) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    bool fourBytes = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) fourBytes = f.data->bits_per_pixel == 32;
    if (!fourBytes) return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                           v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
    return false;
}

}  // namespace

// One shared image. While its owner lives, a segment no picture uses any more is kept as the
// owner's spare for the next picture, so a new slide's box of another size takes no fresh memory
// from the system and no new segment on the server.
struct DirectScreen::Segment {
    X11Connection* X11;
    uint32_t Id;
    uchar* Pixels;
    size_t Capacity;
    DirectScreen* Owner;  // nullptr once the owner is gone
};

void DirectScreen::Destroy(Segment* segment) {
    // Once Qt's connection is gone the server has let go of the segment with it.
    if (X11Connection::OfQt() == segment->X11) {
        xcb_shm_detach(segment->X11->Xcb(), segment->Id);
        segment->X11->Flush();
    }
    shmdt(segment->Pixels);
    delete segment;
}

void DirectScreen::Release(void* info) {
    auto* segment = static_cast<Segment*>(info);
    DirectScreen* owner = segment->Owner;
    if (owner && owner->Current == segment) owner->Current = nullptr;
    // One spare at most, the larger one, and only on the connection it was made on.
    // A widget whose pictures are not taken from here (the show window's own, let go while it is
    // all black) would only keep the segment's memory for nothing.
    if (!owner || !owner->KeepsSpare || X11Connection::OfQt() != segment->X11 ||
        (owner->Spare && owner->Spare->Capacity >= segment->Capacity)) {
        Destroy(segment);
        return;
    }
    if (owner->Spare) Destroy(owner->Spare);
    owner->Spare = segment;
}

DirectScreen::Segment* DirectScreen::TakeSpare(size_t bytes) {
    if (!Spare || Spare->Capacity < bytes || bytes == 0) return nullptr;
    return std::exchange(Spare, nullptr);
}

QImage DirectScreen::Over(Segment* segment, QSize size, qsizetype bytesPerLine, QImage::Format format) {
    // A picture still held elsewhere over the previous segment frees that one when it goes.
    if (Current && Current != segment) Current->Owner = nullptr;
    segment->Owner = this;
    Current = segment;
    return QImage(segment->Pixels, size.width(), size.height(), bytesPerLine, format, Release, segment);
}

QImage DirectScreen::NewPicture(QSize size) {
    KeepsSpare = true;
    // The spare is drawn with the window's graphics context of its first put: the same window only.
    if (GcWindow == xcb_window_t(Widget.window()->internalWinId()))
        if (Segment* segment = TakeSpare(size_t(size.width()) * 4 * size_t(std::max(0, size.height()))))
            return Over(segment, size, qsizetype(size.width()) * 4, QImage::Format_RGB32);
    return QImage(size, QImage::Format_RGB32);
}

DirectScreen::DirectScreen(QWidget& widget) : Widget(widget) {
    X11 = X11Connection::OfQt();
    if (!X11) return;
    // The extension's data belongs to the connection, not to its asker.
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(X11->Xcb(), &xcb_shm_id);
    Shared = shm && shm->present;
}

DirectScreen::~DirectScreen() {
    if (Current) Current->Owner = nullptr;
    if (Spare) Destroy(Spare);
    if (Gc && X11Connection::OfQt() == X11) {
        xcb_free_gc(X11->Xcb(), Gc);
        X11->Flush();
    }
}

bool DirectScreen::CanPut(const QRect& rectangle) const {
    if (!X11 || !Shared || !Widget.isVisible()) return false;
    const QWidget* window = Widget.window();
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->isExposed() || window->devicePixelRatio() != 1.0) return false;
    // Another widget over that part (a caption, a prompt) is left to the ordinary repaint.
    const QRect inWindow = rectangle.translated(Widget.mapTo(window, QPoint(0, 0)));
    return !Covers(*window, QPoint(0, 0), inWindow);
}

// Whether a visible widget inside parent, other than the widget itself and those it lies in,
// covers part of rectangle (the window's pixels; parent's top left lies at origin).
bool DirectScreen::Covers(const QWidget& parent, QPoint origin, const QRect& rectangle) const {
    for (const QObject* child : parent.children()) {
        if (!child->isWidgetType()) continue;
        const auto* other = static_cast<const QWidget*>(child);
        if (other == &Widget || other->isWindow() || !other->isVisible()) continue;
        const QRect place = other->geometry().translated(origin);
        if (!place.intersects(rectangle)) continue;
        if (!other->isAncestorOf(&Widget)) return true;
        if (Covers(*other, place.topLeft(), rectangle)) return true;
    }
    return false;
}

bool DirectScreen::PrepareGc() {
    xcb_connection_t* c = X11->Xcb();
    const xcb_window_t window = xcb_window_t(Widget.window()->winId());
    if (Gc && GcWindow != window) {
        xcb_free_gc(c, Gc);
        Gc = 0;
    }
    if (!Gc) {
        const xcb_get_window_attributes_cookie_t asked = xcb_get_window_attributes(c, window);
        const xcb_get_geometry_cookie_t measured = xcb_get_geometry(c, window);
        const auto attributes = X11->Await(xcb_get_window_attributes_reply, asked);
        const auto geometry = X11->Await(xcb_get_geometry_reply, measured);
        const bool usable = attributes && geometry && SameLayout(c, geometry->depth, attributes->visual);
        if (geometry) Depth = geometry->depth;
        if (!usable) return Shared = false;  // a window whose pixels are laid out otherwise
        Gc = xcb_generate_id(c);
        GcWindow = window;
        const uint32_t noExposures = 0;
        xcb_create_gc(c, Gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
    return true;
}

bool DirectScreen::Ready() {
    if (!X11 || !Shared || Widget.window()->devicePixelRatio() != 1.0) return false;
    return PrepareGc();
}

bool DirectScreen::Adopt(QImage& picture) {
    if (!PrepareGc()) return false;
    const size_t bytes = size_t(picture.bytesPerLine()) * size_t(picture.height());
    Segment* room = TakeSpare(bytes);
    if (!room) {
        // Room for any box the window can show, so that later boxes fit in it.
        const QSize window = Widget.window()->size();
        const size_t capacity =
            std::max(bytes, size_t(std::max(0, window.width())) * 4 * size_t(std::max(0, window.height())));
        const std::optional<X11SharedMemory> memory = AttachSharedMemory(*X11, capacity);
        if (!memory) return Shared = false;
        if (Spare) Destroy(std::exchange(Spare, nullptr));  // too small for this picture
        room = new Segment{X11, memory->Segment, memory->Pixels, capacity, this};
    }
    std::memcpy(room->Pixels, picture.constBits(), bytes);
    picture = Over(room, picture.size(), picture.bytesPerLine(), picture.format());
    WatchExposures();
    return true;
}

void DirectScreen::WatchExposures() {
    // The window's own store was last brought in step with the image as it was then.
    if (QWindow* handle = Widget.window()->windowHandle(); handle != Watched) {
        if (Watched) Watched->removeEventFilter(this);
        Watched = handle;
        if (handle) handle->installEventFilter(this);
    }
}

void DirectScreen::Put(QImage& picture, const QRect& rectangle) {
    if (!TryPut(picture, rectangle)) Widget.repaint(rectangle);
}

bool DirectScreen::TryPut(QImage& picture, const QRect& rectangle) {
    if (!X11 || !Shared) return false;
    if (!Current || picture.constBits() != Current->Pixels)
        if (!Adopt(picture)) return false;
    const QRect source = rectangle.intersected(picture.rect());
    if (source.isEmpty()) return true;
    const QPoint target = source.topLeft() + Widget.mapTo(Widget.window(), QPoint(0, 0));
    xcb_connection_t* c = X11->Xcb();
    // The black around a box just moved and the box's first step are one frame: while the server
    // is held, no other client (a screenshot, a compositor) sees the one without the other.
    const QRegion black = std::exchange(BlackOut, QRegion()) & QRect(QPoint(0, 0), Widget.window()->size());
    if (!black.isEmpty()) {
        xcb_grab_server(c);
        FillRectangles(black);
    }
    xcb_shm_put_image(c, GcWindow, Gc, uint16_t(picture.width()), uint16_t(picture.height()), uint16_t(source.x()),
                      uint16_t(source.y()), uint16_t(source.width()), uint16_t(source.height()), int16_t(target.x()),
                      int16_t(target.y()), Depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, Current->Id, 0);
    if (!black.isEmpty()) xcb_ungrab_server(c);
    // The server reads the shared image when it comes to the request, not when it is sent: the
    // picture is drawn into again (the next step, at a Dissolve Delay of 0 at once) only once the
    // server has answered a request sent after it, or a frame would show part of the next step.
    X11->Await(xcb_get_input_focus_reply, xcb_get_input_focus(c));
    Pending |= source;
    return true;
}

void DirectScreen::PutBlackOut() {
    if (BlackOut.isEmpty()) return;
    FillBlack(std::exchange(BlackOut, QRegion()));
}

void DirectScreen::FillRectangles(const QRegion& region) {
    // The graphics context's foreground is pixel 0, black on a true-colour window.
    std::vector<xcb_rectangle_t> boxes;
    for (const QRect& r : region)
        boxes.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    xcb_poly_fill_rectangle(X11->Xcb(), GcWindow, Gc, uint32_t(boxes.size()), boxes.data());
}

void DirectScreen::PutCopy(const QImage& pixels, QPoint point) {
    if (pixels.isNull() || !Ready()) return;
    PutRows(*X11, GcWindow, Gc, Depth, pixels, pixels.rect(), point);
    X11->Flush();
}

void DirectScreen::FillBlack(const QRegion& region) {
    if (region.isEmpty() || !Ready()) return;
    FillRectangles(region);
    X11->Flush();
}

bool DirectScreen::eventFilter(QObject* watched, QEvent* event) {
    // Before Qt puts its own store on an exposed window, the parts put directly are marked for a
    // repaint from the persistent picture, so the store holds them again when Qt puts it.
    if (event->type() == QEvent::Expose && watched == Watched && !Pending.isEmpty()) {
        Widget.update(Pending);
        Pending = QRect();
    }
    return false;
}

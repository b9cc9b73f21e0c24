/*
 * Gets image pixels to the X server in two ways: AttachSharedMemory sets up memory that this
 * process and the server both map, while PutRows sends part of a picture over the connection, in
 * bands, without waiting for errors.
 */
#include "platform/X11Pictures.h"

#include "platform/X11Connection.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <vector>

std::optional<X11SharedMemory> AttachSharedMemory(X11Connection& x11, size_t bytes) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return std::nullopt;
    void* pixels = shmat(id, nullptr, 0);
    const xcb_shm_seg_t segment = xcb_generate_id(x11.Xcb());
    X11Error error;
    if (pixels != reinterpret_cast<void*>(-1)) error = x11.Check(xcb_shm_attach_checked(x11.Xcb(), segment, uint32_t(id), 0));
    // Done on success and failure alike, but only after Check has waited for the server to attach:
    // the memory then lasts until the last detach, even if the process dies.
    shmctl(id, IPC_RMID, nullptr);
    if (pixels == reinterpret_cast<void*>(-1)) return std::nullopt;
    if (error) {
        shmdt(pixels);
        return std::nullopt;  // a server on another machine cannot reach our memory
    }
    return X11SharedMemory{segment, static_cast<uchar*>(pixels)};
}

void PutRows(X11Connection& x11, xcb_window_t window, xcb_gcontext_t gc, uint8_t depth, const QImage& picture,
             const QRect& wanted, QPoint target) {
    const QRect part = wanted.intersected(picture.rect());
    if (part.isEmpty()) return;
    xcb_connection_t* c = x11.Xcb();
    const size_t row = size_t(part.width()) * 4;
    const size_t limit = std::max<size_t>(size_t(xcb_get_maximum_request_length(c)) * 4, 262144);
    // Leaves 64 bytes for the request's header and takes at least one row. At a width of 1920 a
    // row is 7680 bytes, so a limit of 262144 gives 34 rows.
    const int band = int(std::max<size_t>(1, std::min<size_t>(limit - 64, size_t(1) << 20) / row));
    // Whole rows of a picture without padding go as they are; a narrower part is copied together.
    const bool asTheyAre = part.x() == 0 && size_t(picture.bytesPerLine()) == row;
    std::vector<uchar> rows;
    for (int top = part.top(); top <= part.bottom(); top += band) {
        const int height = std::min(band, part.bottom() + 1 - top);
        const uchar* data = picture.constScanLine(top);
        if (!asTheyAre) {
            rows.resize(row * size_t(height));
            for (int y = 0; y < height; ++y)
                std::memcpy(rows.data() + row * size_t(y), picture.constScanLine(top + y) + size_t(part.x()) * 4, row);
            data = rows.data();
        }
        // Clipping must not shift the picture: with wanted.x() at -10 and target.x() at 0, part
        // starts at 0 and lands at 10.
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, uint16_t(part.width()), uint16_t(height),
                      int16_t(target.x() + part.x() - wanted.x()), int16_t(target.y() + top - wanted.y()), 0, depth,
                      uint32_t(row * size_t(height)), data);
    }
}

#include "picture/RecycledImage.h"

#include <algorithm>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t SmallestKept = std::size_t(1) << 20;

// The room the RecycledImageRoom alive on this thread asks for (0: none).
thread_local std::size_t RoomBytes = 0;

std::size_t PageBytes() {
    static const std::size_t bytes = std::size_t(sysconf(_SC_PAGESIZE));
    return bytes;
}

std::size_t PagesUp(std::size_t bytes) { return (bytes + PageBytes() - 1) / PageBytes() * PageBytes(); }

// Mapped whole for the buffer alone (not taken from the allocator's heaps), so that its pages can
// be given back one by one and a page never written is never resident. Capacity is what was asked
// for; the mapping is of whole pages.
struct Buffer {
    std::size_t Capacity;
    uchar* Data;
};

uchar* Map(std::size_t bytes) {
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return data == MAP_FAILED ? nullptr : static_cast<uchar*>(data);
}

void Unmap(Buffer& buffer) {
    if (buffer.Data) munmap(buffer.Data, PagesUp(buffer.Capacity));
    buffer = {0, nullptr};
}

// The whole pages from byte from to the end: their contents are let go and read as zero.
void GiveBack(const Buffer& buffer, std::size_t from) {
    from = PagesUp(from);
    const std::size_t end = PagesUp(buffer.Capacity);
    if (from < end) madvise(buffer.Data + from, end - from, MADV_DONTNEED);
}

struct Keeper {
    std::mutex Lock;
    Buffer Kept{0, nullptr};
};

// Never destroyed: an image released while the program ends still finds it.
Keeper& TheKeeper() {
    static Keeper* keeper = new Keeper;
    return *keeper;
}

void Release(void* info) {
    auto* buffer = static_cast<Buffer*>(info);
    Keeper& keeper = TheKeeper();
    {
        const std::lock_guard<std::mutex> lock(keeper.Lock);
        // The larger of the two stays: the next slide may need all of it.
        if (buffer->Capacity > keeper.Kept.Capacity) std::swap(*buffer, keeper.Kept);
    }
    Unmap(*buffer);
    delete buffer;
}

}  // namespace

RecycledImageRoom::RecycledImageRoom(QSize largest) : Before(RoomBytes) {
    RoomBytes = largest.isEmpty() ? 0 : std::size_t(largest.width()) * std::size_t(largest.height()) * 4;
}

RecycledImageRoom::~RecycledImageRoom() { RoomBytes = Before; }

QImage RecycledImage(QSize size, bool freshPages) {
    if (size.isEmpty()) return {};
    const std::size_t bytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    if (bytes < SmallestKept) return QImage(size, QImage::Format_RGB32);
    auto* buffer = new Buffer{0, nullptr};
    {
        Keeper& keeper = TheKeeper();
        const std::lock_guard<std::mutex> lock(keeper.Lock);
        std::swap(*buffer, keeper.Kept);
    }
    // A kept buffer too small for this picture is let go before the new one is made, so the two
    // are never resident at once.
    if (buffer->Capacity < bytes) Unmap(*buffer);
    if (buffer->Data) {
        GiveBack(*buffer, freshPages ? 0 : bytes);
    } else {
        const std::size_t capacity = std::max(bytes, RoomBytes);
        buffer->Data = Map(capacity);
        buffer->Capacity = capacity;
        if (!buffer->Data) {
            delete buffer;
            return {};
        }
    }
    return QImage(buffer->Data, size.width(), size.height(), qsizetype(size.width()) * 4, QImage::Format_RGB32, Release, buffer);
}

std::size_t RecycledImageBytes() {
    Keeper& keeper = TheKeeper();
    const std::lock_guard<std::mutex> lock(keeper.Lock);
    return keeper.Kept.Capacity;
}

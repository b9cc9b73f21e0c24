#include "picture/RecycledImage.h"

#include <algorithm>
#include <cstdint>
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

// Aligned to the kernel's huge pages and marked for them: a picture written into fresh pages then
// costs a fault for every 2 MB instead of every 4 KB (a screen at 3840 x 2160 is 8 000 small pages).
constexpr std::size_t HugePage = std::size_t(2) << 20;

uchar* Map(std::size_t bytes) {
    bytes = PagesUp(bytes);
    void* data = mmap(nullptr, bytes + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) return nullptr;
    auto* start = static_cast<uchar*>(data);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(start);
    uchar* aligned = start + ((at + HugePage - 1) / HugePage * HugePage - at);
    if (aligned > start) munmap(start, std::size_t(aligned - start));
    if (aligned + bytes < start + bytes + HugePage) munmap(aligned + bytes, std::size_t(start + bytes + HugePage - (aligned + bytes)));
#ifdef MADV_HUGEPAGE
    madvise(aligned, bytes, MADV_HUGEPAGE);
#endif
    return aligned;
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
    int InUse = 0;  // buffers of pictures not yet released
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
        --keeper.InUse;
        // The larger of the two stays: the next slide may need all of it.
        if (buffer->Capacity > keeper.Kept.Capacity) {
            std::swap(*buffer, keeper.Kept);
            // Two pictures still in use (the one shown and the next one, decoded before this one
            // was let go): the next decode comes only after one of them, so the kept pixels would
            // sit resident beside both meanwhile. Kept, but none of it resident.
            if (keeper.InUse >= 2) GiveBack(keeper.Kept, 0);
        }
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
        ++keeper.InUse;
    }
    // A kept buffer too small for this picture is let go before the new one is made, so the two
    // are never resident at once.
    if (buffer->Capacity < bytes) Unmap(*buffer);
    if (buffer->Data) {
        if (freshPages) GiveBack(*buffer, 0);
    } else {
        const std::size_t capacity = std::max(bytes, RoomBytes);
        buffer->Data = Map(capacity);
        buffer->Capacity = capacity;
        if (!buffer->Data) {
            delete buffer;
            Keeper& keeper = TheKeeper();
            const std::lock_guard<std::mutex> lock(keeper.Lock);
            --keeper.InUse;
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

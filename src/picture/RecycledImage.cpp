#include "picture/RecycledImage.h"

#include <cstdlib>
#include <mutex>

namespace {

constexpr std::size_t SmallestKept = std::size_t(1) << 20;

struct Buffer {
    std::size_t Capacity;
    uchar* Data;
};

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
    std::free(buffer->Data);
    delete buffer;
}

}  // namespace

QImage RecycledImage(QSize size) {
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
    if (buffer->Capacity < bytes) {
        std::free(buffer->Data);
        buffer->Data = nullptr;
    }
    if (!buffer->Data) {
        buffer->Data = static_cast<uchar*>(std::malloc(bytes));
        buffer->Capacity = bytes;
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

/*
 * Finds the box around differing pixels in one pass from top to bottom, dropping equal rows with a
 * single comparison of their bytes.
 */
#include "platform/FrameChange.h"

#include <algorithm>
#include <cstring>

QRect ChangedRect(const QImage& now, const QImage& before) {
    if (now.size() != before.size() || now.format() != before.format() || now.depth() != 32) return now.rect();
    const int width = now.width();
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < now.height(); ++y) {
        const auto* a = reinterpret_cast<const quint32*>(now.constScanLine(y));
        const auto* b = reinterpret_cast<const quint32*>(before.constScanLine(y));
        if (std::memcmp(a, b, size_t(width) * 4) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        // The scans stop at the bounds found so far: with left at 10, a row differing first at 40
        // stops at 10 and cannot narrow the box.
        int first = 0;
        while (first < left && a[first] == b[first]) ++first;
        left = std::min(left, first);
        int last = width - 1;
        while (last > right && a[last] == b[last]) --last;
        right = std::max(right, last);
    }
    if (top < 0) return {};
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

#include "show/Backdrop.h"

#include "picture/AreaScaler.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Backdrop {

namespace {

// One pass of a box blur along a line of count pixels, step apart: every pixel becomes the mean of
// the 2 × radius + 1 around it, the line's end pixels standing in for those beyond it.
void BoxLine(QRgb* line, int count, int step, int radius, std::vector<QRgb>& copy) {
    copy.resize(size_t(count));
    for (int i = 0; i < count; ++i) copy[size_t(i)] = line[i * step];
    const int window = 2 * radius + 1;
    const auto at = [&](int i) { return copy[size_t(std::clamp(i, 0, count - 1))]; };
    int r = 0, g = 0, b = 0;
    for (int i = -radius; i <= radius; ++i) {
        const QRgb p = at(i);
        r += qRed(p), g += qGreen(p), b += qBlue(p);
    }
    for (int i = 0; i < count; ++i) {
        line[i * step] = qRgb(r / window, g / window, b / window);
        const QRgb out = at(i - radius), in = at(i + radius + 1);
        r += qRed(in) - qRed(out), g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
    }
}

}  // namespace

QImage Cover(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty()) return {};
    // The part of the picture with the window's proportions, centred: scaled to size it covers it.
    const double scale = std::max(double(size.width()) / picture.width(), double(size.height()) / picture.height());
    const int cropW = std::clamp(int(std::lround(size.width() / scale)), 1, picture.width());
    const int cropH = std::clamp(int(std::lround(size.height() / scale)), 1, picture.height());
    const QRect crop((picture.width() - cropW) / 2, (picture.height() - cropH) / 2, cropW, cropH);
    // Transparent parts count as black, as they show on the black window; other formats are made
    // 32-bit first.
    QImage source = picture;
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32_Premultiplied)
        source = source.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (cropW < size.width() || cropH < size.height())
        return source.copy(crop).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    QImage small(size, QImage::Format_RGB32);
    AreaScaler scaler(cropW, cropH, size.width(), size.height(), small.bits(), small.bytesPerLine());
    for (int y = 0; y < cropH; ++y) scaler.AddRow(source.constScanLine(crop.y() + y) + 4 * crop.x());
    return small;
}

void BlurAndDarken(QImage& small, int radius, int passes) {
    const int w = small.width(), h = small.height();
    auto* pixels = reinterpret_cast<QRgb*>(small.bits());
    const int stride = int(small.bytesPerLine() / 4);
    std::vector<QRgb> copy;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) BoxLine(pixels + y * stride, w, 1, radius, copy);
        for (int x = 0; x < w; ++x) BoxLine(pixels + x, h, stride, radius, copy);
    }
    for (int y = 0; y < h; ++y) {
        QRgb* line = pixels + y * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            line[x] = qRgb(qRed(p) * BrightnessPercent / 100, qGreen(p) * BrightnessPercent / 100,
                           qBlue(p) * BrightnessPercent / 100);
        }
    }
}

QImage Of(const QImage& picture, QSize window, const QRect& box) {
    if (picture.isNull() || window.isEmpty()) return {};
    const QSize size((window.width() + Reduction - 1) / Reduction, (window.height() + Reduction - 1) / Reduction);
    QImage small = Cover(picture, size);
    // Three passes of a box are close to a Gaussian; a radius of a twentieth of the small side
    // blurs away every detail and keeps the colours' layout.
    BlurAndDarken(small, std::max(2, std::min(size.width(), size.height()) / 20), 3);
    // Scaled up smoothly by the painter's bilinear filter, only where the bars are.
    QImage backdrop(window, QImage::Format_RGB32);
    QPainter painter(&backdrop);
    const QRect whole(QPoint(0, 0), window);
    const QRect covered = box & whole;
    if (!covered.isEmpty()) {
        painter.fillRect(covered, Qt::black);
        painter.setClipRegion(QRegion(whole).subtracted(covered));
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(whole, small);
    return backdrop;
}

}  // namespace Backdrop

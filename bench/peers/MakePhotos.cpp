// Photos for the side-by-side run where the shared test photos are not at hand: nine JPEGs of 3 to
// 12 megapixels with gradients, edges and grain, two of them stored sideways with an EXIF orientation.
//   peer_photos FOLDER
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <cstdio>

namespace {

QImage Photo(QSize size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = 2463534242u + quint32(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            const int grain = int(noise & 15) - 8;
            const int r = (x * 255 / size.width() + seed * 40) % 256, g = y * 255 / size.height(), b = ((x / 97 + y / 61 + seed) % 5) * 50;
            line[x] = qRgb(qBound(0, r + grain, 255), qBound(0, g + grain, 255), qBound(0, b + grain, 255));
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv((seed * 50 + i * 29) % 360, 200, 220));
        painter.drawEllipse(QPoint(size.width() * ((i * 37 + seed * 11) % 100) / 100, size.height() * ((i * 53 + seed * 7) % 100) / 100),
                            size.width() / 12, size.height() / 9);
    }
    return image;
}

// An APP1 segment holding one IFD entry: Orientation.
QByteArray WithOrientation(const QByteArray& jpeg, int orientation) {
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\0\0\0\0\0\0\0", 32);
    exif[23] = char(orientation);
    QByteArray app1("\xff\xe1\0\0", 4);
    qToBigEndian<quint16>(quint16(exif.size() + 2), app1.data() + 2);
    return jpeg.left(2) + app1 + exif + jpeg.mid(2);
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc < 2) return 64;
    const QSize sizes[] = {{2000, 1500}, {2304, 1728}, {2592, 1944}, {3000, 2000}, {3264, 2448},
                           {3456, 2592}, {3648, 2736}, {4000, 2250}, {4000, 3000}};
    int seed = 0;
    for (const QSize size : sizes) {
        // Two stored sideways, to be turned upright by their orientation (6: a quarter turn clockwise).
        const int orientation = seed == 2 ? 6 : seed == 6 ? 8 : 1;
        const QImage upright = Photo(size, seed);
        const QImage stored = orientation == 6 ? upright.transformed(QTransform().rotate(-90))
                              : orientation == 8 ? upright.transformed(QTransform().rotate(90))
                                                 : upright;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        stored.save(&buffer, "jpeg", 90);
        QFile out(QStringLiteral("%1/photo%2.jpg").arg(QString::fromLocal8Bit(argv[1])).arg(seed + 1));
        if (!out.open(QIODevice::WriteOnly)) return 1;
        out.write(orientation == 1 ? jpeg : WithOrientation(jpeg, orientation));
        ++seed;
    }
    return 0;
}

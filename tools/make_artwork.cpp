// Draws Glimmerhaven's own built-in pictures: the fallback picture of the show and the
// 93 × 53 logo of the preview. Run once; the PNGs it writes are kept in assets/.
//   make_artwork OUTPUT_FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// A four-pointed sparkle: the glimmer of the name.
void Sparkle(QPainter& p, QPointF centre, double radius, const QColor& colour) {
    QPainterPath star;
    const double waist = radius * 0.22;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4 - M_PI / 2;
        const double r = (i % 2 == 0) ? radius : waist;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, colour.lighter(160));
    glow.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawPath(star);
}

QImage Fallback() {
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(18, 24, 58));
    sky.setColorAt(0.62, QColor(54, 48, 110));
    sky.setColorAt(1, QColor(12, 14, 30));
    p.fillRect(image.rect(), sky);
    // A harbour of light at night: water reflections under a horizon.
    for (int i = 0; i < 14; ++i) {
        const double y = 214 + i * 7.0;
        p.setPen(QPen(QColor(210, 190, 120, 170 - i * 11), 2));
        p.drawLine(QPointF(240 - 70 + i * 4, y), QPointF(240 + 70 - i * 4, y));
    }
    Sparkle(p, QPointF(240, 128), 64, QColor(240, 200, 90));
    Sparkle(p, QPointF(120, 70), 18, QColor(200, 210, 255));
    Sparkle(p, QPointF(372, 92), 24, QColor(200, 210, 255));
    Sparkle(p, QPointF(330, 40), 10, QColor(200, 210, 255));
    QFont font(QStringLiteral("DejaVu Sans"), 26, QFont::Bold);
    p.setFont(font);
    p.setPen(QColor(235, 232, 250));
    p.drawText(QRect(0, 240, 480, 60), Qt::AlignCenter, QStringLiteral("Glimmerhaven"));
    return image;
}

QImage Logo() {
    QImage image(93, 53, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Sparkle(p, QPointF(46.5, 19), 16, QColor(230, 170, 40));
    Sparkle(p, QPointF(24, 12), 5, QColor(90, 110, 200));
    Sparkle(p, QPointF(70, 10), 6, QColor(90, 110, 200));
    QFont font(QStringLiteral("DejaVu Sans"), 7, QFont::Bold);
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(40, 44, 96));
    p.drawText(QRect(0, 36, 93, 15), Qt::AlignCenter, QStringLiteral("Glimmerhaven"));
    return image;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) return 64;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    return Fallback().save(folder + "/fallback.png") && Logo().save(folder + "/logo.png") ? 0 : 1;
}

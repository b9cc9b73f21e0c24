// Draws Glimmerhaven's own pictures.
//   make_artwork OUTPUT_FOLDER         the fallback picture of the show and the 93 × 53 logo of the
//                                      preview (run once; the PNGs are kept in assets/)
//   make_artwork --demo OUTPUT_FOLDER  the demo show: scenes, a chime and the template naming them
//   make_artwork --test-pictures OUTPUT_FOLDER  the small pictures of tests/data/pictures/formats (run once; kept there)
#include <QBuffer>
#include <QFile>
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

// A landscape of rolling hills under a sky, in the given colours.
QImage Scene(QColor sky, QColor sun, QColor hills, int seed) {
    QImage image(960, 640, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 640);
    gradient.setColorAt(0, sky.darker(160));
    gradient.setColorAt(0.7, sky);
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(220 + seed * 130, 180), 70, 70);
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hill;
        hill.moveTo(0, 640);
        for (int x = 0; x <= 960; x += 20)
            hill.lineTo(x, 420 + layer * 70 + 40 * std::sin((x + seed * 90 + layer * 200) / (110.0 + layer * 30)));
        hill.lineTo(960, 640);
        p.setBrush(hills.darker(100 + layer * 35));
        p.drawPath(hill);
    }
    Sparkle(p, QPointF(760 - seed * 60, 110), 26, QColor(255, 250, 220));
    return image;
}

// A short chime: two notes that fade, 16-bit mono WAV at 22 050 Hz.
QByteArray Chime() {
    const int rate = 22050, samples = rate * 6 / 10;
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double note = t < 0.25 ? 880.0 : 1318.5;
        const double fade = std::exp(-6.0 * (t < 0.25 ? t : t - 0.25));
        const auto v = qint16(9000 * fade * std::sin(2 * M_PI * note * t));
        pcm.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    }
    const auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    const auto le16 = [](quint16 v) {
        QByteArray b(2, '\0');
        b[0] = char(v & 0xFF);
        b[1] = char(v >> 8);
        return b;
    };
    return "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate * 2) +
           le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm;
}

bool Demo(const QString& folder) {
    bool ok = Scene(QColor(90, 150, 220), QColor(255, 220, 120), QColor(60, 140, 70), 0).save(folder + "/meadow.jpg", "jpg", 90);
    ok = ok && Scene(QColor(230, 120, 80), QColor(255, 240, 200), QColor(120, 60, 90), 1).save(folder + "/dusk.jpg", "jpg", 90);
    ok = ok && Scene(QColor(30, 40, 90), QColor(240, 240, 255), QColor(40, 60, 110), 2).save(folder + "/night.png");
    ok = ok && Fallback().save(folder + "/harbour.bmp");
    QFile chime(folder + "/chime.wav");
    ok = ok && chime.open(QIODevice::WriteOnly) && chime.write(Chime()) > 0;
    chime.close();
    QFile show(folder + "/demo.txt");
    ok = ok && show.open(QIODevice::WriteOnly);
    show.write("SOUNDSYNC=1\r\n"
               "\r\nIMAGE=meadow.jpg\r\nSOUND=chime.wav\r\nDISSOLVE=Random Blocks\r\nWelcome to Glimmerhaven\r\n"
               "\r\nIMAGE=dusk.jpg\r\nDISSOLVE=Top/Bottom To Center\r\nEvening over the hills\r\nthe second line of a comment\r\n"
               "\r\nIMAGE=night.png\r\nSOUND=chime.wav\r\nDISSOLVE=Slide Left To Center\r\nNight falls\r\n"
               "\r\nIMAGE=harbour.bmp\r\nDISSOLVE=Left To Right\r\nThe harbour of light\r\n");
    return ok;
}

// Four quarters (red, green / blue, yellow): which part of a picture is drawn where.
QImage Quarters(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, Qt::red);
    p.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    p.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

// A JPEG with an EXIF block holding only the orientation tag, right after the start marker.
QByteArray WithOrientation(const QByteArray& jpeg, quint16 orientation) {
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);                   // big-endian header, first directory at 8
    tiff += QByteArray("\0\x01", 2);                               // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);             // Orientation, SHORT, one value
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    tiff += QByteArray("\0\0", 2);
    tiff += QByteArray("\0\0\0\0", 4);                             // no next directory
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xff\xe1", 2);
    app1 += char((body.size() + 2) >> 8);
    app1 += char((body.size() + 2) & 0xff);
    return jpeg.left(2) + app1 + body + jpeg.mid(2);
}

bool TestPictures(const QString& folder) {
    bool ok = Quarters(40, 30).save(folder + "/quarters.png", "png");
    ok = ok && Quarters(40, 30).save(folder + "/quarters.webp", "webp", 100);  // lossless
    ok = ok && Quarters(40, 30).save(folder + "/quarters-lossy.webp", "webp", 80);
    ok = ok && Quarters(40, 30).save(folder + "/quarters.tif", "tif");
    // An upright photo stored on its side, as phones do: 1200 × 800 stored, red left and blue right;
    // orientation 6 turns it a quarter clockwise, so it shows 800 × 1200 with red on top.
    QImage side(1200, 800, QImage::Format_RGB32);
    QPainter p(&side);
    p.fillRect(0, 0, 600, 800, Qt::red);
    p.fillRect(600, 0, 600, 800, Qt::blue);
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ok = ok && side.save(&buffer, "jpg", 75);
    QFile portrait(folder + "/portrait-exif6.jpg");
    ok = ok && portrait.open(QIODevice::WriteOnly) && portrait.write(WithOrientation(jpeg, 6)) > 0;
    return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) return 64;
    if (argc == 3 && QByteArray(argv[1]) == "--demo") return Demo(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc == 3 && QByteArray(argv[1]) == "--test-pictures") return TestPictures(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    return Fallback().save(folder + "/fallback.png") && Logo().save(folder + "/logo.png") ? 0 : 1;
}

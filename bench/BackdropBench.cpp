// The blurred backdrop of a slide against the slide's own decode: a 12-megapixel upright JPEG shown
// in its box on 1920 × 1080, its backdrop made from the decoded box (what the show has in hand) for
// the whole screen. The backdrop is drawn once a slide, so it should cost under a third of the decode.
#include "Ratio.h"

#include "picture/Picture.h"
#include "show/Backdrop.h"
#include "show/Preloader.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

const QSize Screen(1920, 1080);
// Where the picture itself lies: its box, centred.
const QRect Box(555, 0, 810, 1080);

struct Photo {
    QTemporaryDir Temp;
    QString Path = Temp.path() + "/upright.jpg";
    QImage Decoded;
    Photo() {
        QImage image(3000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) line[x] = qRgb((x / 24) % 256, (y / 16) % 256, ((x ^ y) & 63) + 96);
        }
        image.save(Path, "jpg", 90);
        Decoded = Decode().Pixels();
    }
    // Decoded for its box on the screen, as the show decodes a slide that keeps its proportions.
    Picture Decode() const {
        return LoadPictureFitted(Path, SlideDecodeTarget{Screen, 15, 15, false}, 15, 15);
    }
};

Photo& Data() {
    static Photo photo;
    return photo;
}

const RegisterBenchmark BackdropOfASlide({"backdrop, 12 MP upright JPEG on 1920 x 1080",
                                          [] { return long(Backdrop::Of(Data().Decoded, Screen, Box).width()); },
                                          [] { return long(Data().Decode().Pixels().width()); }, 0.33,
                                          [] {
                                              return "floor: the slide's decode for its box (" +
                                                     std::to_string(Data().Decoded.width()) + " x " +
                                                     std::to_string(Data().Decoded.height()) + ")";
                                          }});

}  // namespace

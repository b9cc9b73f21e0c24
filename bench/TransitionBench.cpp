// Transitions on the offscreen platform, per step: RandomBlockPaint with Blocks 50 and DissolveDelay 0
// on a 1920 × 1080 Picture1 from a 6000 × 4000 photo stretched full screen, and a slide of a
// 1280 × 720 picture. The floor is the same rectangle copies into a QImage, with no refresh and no
// pass of the event loop.
#include "Ratio.h"
#include "RunSteps.h"

#include "picture/Picture.h"
#include "show/Pacing.h"
#include "show/PictureBox.h"
#include "show/transitions/ImageSurface.h"
#include "show/transitions/Transitions.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <random>

namespace {

const QSize Screen(1920, 1080);

struct Scene {
    QTemporaryDir Temp;
    Picture Photo, Small, Blank, Wood;
    Scene() {
        QImage photo(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) line[x] = qRgb((x / 24) % 256, (y / 16) % 256, ((x ^ y) & 63) + 96);
        }
        photo.save(Temp.path() + "/photo.jpg", "jpg", 90);
        Photo = LoadPicture(Temp.path() + "/photo.jpg", Screen, 15, 15);
        QImage small(1280, 720, QImage::Format_RGB32);
        small.fill(QColor(200, 120, 40));
        Small = Picture::FromImage(small, 15, 15);
        QImage blank(64, 64, QImage::Format_RGB32);
        blank.fill(Qt::black);
        Blank = Picture::FromImage(blank, 15, 15);
        // A photo smaller than its box at 3840 x 2160, as decoded: 2560 x 1920 for a box of 2880 x 2160.
        QImage wood(2560, 1920, QImage::Format_RGB32);
        for (int y = 0; y < wood.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(wood.scanLine(y));
            for (int x = 0; x < wood.width(); ++x) line[x] = qRgb((x / 10) % 256, (y / 8) % 256, ((x ^ y) & 63) + 96);
        }
        Wood = Picture::FromImage(wood, 15, 15);
    }
};

Scene& Data() {
    static Scene scene;
    return scene;
}

struct Stage {
    PictureBox Form;  // declared first: the box inside it goes first
    PictureBox Box;
    ImageSurface BoxSurface{Box, Box.Surface(), 15, 15};
    ImageSurface FormSurface{Form, Form.Surface(), 15, 15};
    QTimer Timer1, Timer2;
    qint16 Delay = 0, Exiting = 0;
    Pacing Pace{Timer1, Timer2, Delay, Exiting};
    TransitionGeometry Geometry;
    std::mt19937_64 Random{7};

    explicit Stage(QSize box, QSize screen = Screen) {
        Form.resize(screen);
        Box.setParent(&Form);
        Box.setGeometry(QRect(QPoint(0, 0), box));
        Form.show();
    }
    TransitionContext Context(const Picture& picture, qint16 blocks) {
        Geometry.SetSource(picture.NaturalTwips(), blocks);
        Geometry.SetTarget(Box.size() * 15, blocks);
        return TransitionContext{BoxSurface, FormSurface, picture, Data().Blank, Geometry, blocks, Exiting,
                                 [this] { return double(Random() >> 11) * 0x1.0p-53; }, [](const QString&) {}};
    }
};

long OursBlocks() {
    Stage stage(Screen);
    TransitionContext c = stage.Context(Data().Photo, 50);
    RunSteps(stage.Pace, RandomBlockPaint(c));
    return stage.Box.Surface().pixel(5, 5);
}

// The same 2500 cell copies from a picture scaled once to the screen, into a plain QImage.
long FloorBlocks() {
    QImage target(Screen, QImage::Format_RGB32);
    const QImage scaled = Data().Photo.Pixels().scaled(Screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&target);
    const int cw = Screen.width() / 50, ch = Screen.height() / 50;
    std::mt19937_64 random(7);
    for (int i = 0; i < 2500; ++i) {
        const QRect cell((i % 50) * cw, (i / 50) * ch, cw + 1, ch + 1);
        painter.drawImage(cell.topLeft(), scaled, cell);
    }
    return target.pixel(5, 5);
}

long OursSlide() {
    Stage stage(QSize(1280, 720));
    TransitionContext c = stage.Context(Data().Small, 10);
    RunSteps(stage.Pace, SlideBottom2Center(c));
    return stage.Form.Surface().pixel(960, 540);
}

// The same bands and black trails, copied into a plain QImage.
long FloorSlide() {
    QImage target(Screen, QImage::Format_RGB32);
    QPainter painter(&target);
    const QImage& picture = Data().Small.Pixels();
    const int left = (Screen.width() - 1280) / 2;
    int h = 7, t = Screen.height() - 7;
    while (t >= (Screen.height() - 720) / 2) {
        painter.drawImage(QRect(left, t, 1280, h), picture, QRect(0, 0, 1280, h));
        painter.fillRect(QRect(left, t + h - 6, 1280, Screen.height() - (t + h - 6)), Qt::black);
        h = std::min(h + 7, 720);
        t -= 7;
    }
    return target.pixel(960, 540);
}

// The cells of a photo smaller than its box, each enlarged from the photo into the box as it is
// drawn, against the way it was drawn before: the photo enlarged once by Qt's smooth scaling (on
// its pooled threads), then the cells copied from that.
long OursEnlargedBlocks() {
    Stage stage(QSize(2880, 2160), QSize(3840, 2160));
    TransitionContext c = stage.Context(Data().Wood, 50);
    RunSteps(stage.Pace, RandomBlockPaint(c));
    return stage.Box.Surface().pixel(5, 5);
}

long FloorEnlargedBlocks() {
    const QSize box(2880, 2160);
    QImage target(box, QImage::Format_RGB32);
    const QImage scaled = Data().Wood.Pixels().scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&target);
    const int cw = box.width() / 50, ch = box.height() / 50;
    for (int i = 0; i < 2500; ++i) {
        const QRect cell((i % 50) * cw, (i / 50) * ch, cw + 1, ch + 1);
        painter.drawImage(cell.topLeft(), scaled, cell);
    }
    return target.pixel(5, 5);
}

const RegisterBenchmark Blocks({"RandomBlockPaint, 2500 cells, 1920x1080", OursBlocks, FloorBlocks, 2.0, {}, {}});
const RegisterBenchmark EnlargedBlocks({"RandomBlockPaint, 2500 cells, 2560x1920 into 2880x2160", OursEnlargedBlocks,
                                        FloorEnlargedBlocks, 5.0, {}, {}});
const RegisterBenchmark Slide({"SlideBottom2Center, 1280x720 on 1920x1080", OursSlide, FloorSlide, 2.0, {}, {}});

}  // namespace

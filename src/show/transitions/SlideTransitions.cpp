// The slides: the picture grows in from one edge of the show window, 100 twips more each step,
// then moves as a whole toward the middle while black covers what it leaves behind. They draw on
// the show window itself; Picture1 only holds the picture and stays hidden.
#include "picture/Picture.h"
#include "show/transitions/Transitions.h"
#include "core/NumberConventions.h"

namespace {

qint32 Rounded(double v) { return Numbers::ToInt32(v); }

QRect WholePicture(const Picture& picture) { return QRect(QPoint(0, 0), picture.NaturalTwips()); }

void Black(TransitionContext& c, int left, int top, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const QRect target(left, top, width, height);
    // The backdrop is measured like the window: the same rectangle of it.
    if (c.Backdrop) c.Form.PaintPicture(*c.Backdrop, target, target);
    else c.Form.PaintPicture(c.Blank, target, WholePicture(c.Blank));
}

// The common start: a picture that does not fit is shown whole instead; otherwise Picture1 hides.
bool Fits(TransitionContext& c) {
    const QSize image = c.Image1.NaturalTwips();
    if (image.width() > c.Form.WidthTwips() || image.height() > c.Form.HeightTwips()) {
        NormalDisplay(c);
        return false;
    }
    c.Picture1.SetVisible(false);
    return true;
}

}  // namespace

TransitionSteps SlideBottom2Center(TransitionContext& c) {
    if (!Fits(c)) co_return;
    const double pw = c.Picture1.WidthTwips(), ph = c.Picture1.HeightTwips();
    const auto formW = [&] { return double(c.Form.WidthTwips()); };
    const auto formH = [&] { return double(c.Form.HeightTwips()); };
    const qint32 left = Rounded((formW() - pw) / 2);
    qint32 h = 100, t = Rounded(formH() - 100), s = 100;
    const qint32 w = Rounded(pw);
    while (t >= (formH() - ph) / 2) {
        c.Form.PaintPicture(c.Image1, QRect(left, t, w, h), QRect(1, 1, w, s));
        Black(c, left, t + h - 90, w, Rounded(formH()) - (t + h - 90));
        c.Form.Refresh();
        if (ph > h + 100)
            h += 100;
        else
            h = Rounded(ph);
        t -= 100;
        s = h;
        co_yield 5;
    }
}

TransitionSteps SlideTop2Center(TransitionContext& c) {
    if (!Fits(c)) co_return;
    const double pw = c.Picture1.WidthTwips(), ph = c.Picture1.HeightTwips();
    const auto formW = [&] { return double(c.Form.WidthTwips()); };
    const auto formH = [&] { return double(c.Form.HeightTwips()); };
    const qint32 left = Rounded((formW() - pw) / 2), w = Rounded(pw);
    qint32 t = 1, h = 100, sh = 100, sy = Rounded(ph - 100);
    // A picture within 2 twips of the window's height leaves no room to slide: show it whole.
    if (!(t < (formH() - ph) / 2)) {
        NormalDisplay(c);
        co_return;
    }
    while (t < (formH() - ph) / 2) {
        c.Form.PaintPicture(c.Image1, QRect(left, t, w, h), QRect(1, sy, w, sh));
        if (ph > h + 100) {
            h += 100;
        } else {
            h = Rounded(ph);
            t += 100;
            Black(c, left, 1, w, t - 90);
        }
        c.Form.Refresh();
        sh = h;
        sy = Rounded(ph - h);
        c.SetLabel2(QStringLiteral("%1,%2,%3").arg(formH()).arg(ph).arg(t));
        co_yield 5;
    }
}

TransitionSteps SlideLeft2Center(TransitionContext& c) {
    if (!Fits(c)) co_return;
    const double pw = c.Picture1.WidthTwips(), ph = c.Picture1.HeightTwips();
    const auto formW = [&] { return double(c.Form.WidthTwips()); };
    const auto formH = [&] { return double(c.Form.HeightTwips()); };
    const qint32 top = Rounded((formH() - ph) / 2), h = Rounded(ph), sh = Rounded(ph);
    qint32 l = 1, w = 100, sw = 100, sx = Rounded(pw - 100);
    // A picture within 2 twips of the window's width leaves no room to slide: show it whole.
    if (!(l < (formW() - pw) / 2)) {
        NormalDisplay(c);
        co_return;
    }
    while (l < (formW() - pw) / 2) {
        c.Form.PaintPicture(c.Image1, QRect(l, top, w, h), QRect(sx, 1, sw, sh));
        if (pw > w + 100) {
            w += 100;
        } else {
            w = Rounded(pw);
            l += 100;
            Black(c, 1, top, l - 90, h);
        }
        c.Form.Refresh();
        sw = w;
        sx = Rounded(pw - w);
        co_yield 2;
    }
}

TransitionSteps SlideRight2Center(TransitionContext& c) {
    if (!Fits(c)) co_return;
    const double pw = c.Picture1.WidthTwips(), ph = c.Picture1.HeightTwips();
    const auto formW = [&] { return double(c.Form.WidthTwips()); };
    const auto formH = [&] { return double(c.Form.HeightTwips()); };
    const qint32 top = Rounded((formH() - ph) / 2), h = Rounded(ph);
    qint32 l = Rounded(formW() - 100), w = 100, sw = 100;
    while (l >= (formW() - pw) / 2) {
        c.Form.PaintPicture(c.Image1, QRect(l, top, w, h), QRect(1, 1, sw, h));
        if (c.Image1.NaturalTwips().width() > w + 100) {
            w += 100;
        } else {
            w = Rounded(pw);
            Black(c, l + w, top, Rounded(formW()) - l, Rounded(formH()));
        }
        c.Form.Refresh();
        sw = w;
        l -= 100;
        co_yield 2;
    }
}

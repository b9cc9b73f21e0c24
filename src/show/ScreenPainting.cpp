#include "show/ScreenPainting.h"

#include "platform/DirectScreen.h"
#include "show/CommentLabel.h"
#include "show/PictureBox.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

ScreenPainting::ScreenPainting(Parts parts) : Is(std::move(parts)) {
    Is.Window.installEventFilter(this);
    for (QObject* child : Is.Window.children())
        if (child->isWidgetType()) child->installEventFilter(this);
}

void ScreenPainting::Start() {
    if (Drawing || !Is.Allowed() || !Is.WindowScreen.Ready()) return;
    // Set before the window is first exposed: Qt then paints nothing of it into a store.
    Is.Window.setAttribute(Qt::WA_PaintOnScreen);
    Drawing = true;
}

void ScreenPainting::Stop() {
    if (!Drawing) return;
    Drawing = false;
    Is.Window.setAttribute(Qt::WA_PaintOnScreen, false);
    // Qt's store is new: all of it is painted before any of it is put on the screen. Qt may hold
    // the window's whole area as waiting already (from before the window drew itself) and then
    // would post no update of its own.
    Is.Window.update();
    QCoreApplication::postEvent(&Is.Window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool ScreenPainting::BlackOutWithPicture1(const QRegion& region) {
    if (!Drawing) return false;
    Is.Picture1Screen.BlackOutWithNextPut(region);
    return true;
}

QList<QWidget*> ScreenPainting::Overlays() const {
    // The visible widgets over Picture1 and the window, lowest first.
    QList<QWidget*> over;
    for (QObject* child : Is.Window.children())
        if (child->isWidgetType() && child != &Is.Picture1) {
            auto* widget = static_cast<QWidget*>(child);
            if (!widget->isWindow() && widget->isVisible()) over.append(widget);
        }
    return over;
}

bool ScreenPainting::eventFilter(QObject* watched, QEvent* event) {
    if (Rendering) return false;
    switch (event->type()) {
    case QEvent::Show:
        if (watched == &Is.Window) Start();
        break;
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (watched == &Is.Window && child->isWidgetType()) child->installEventFilter(this);
        break;
    }
    case QEvent::Hide:
        // Qt repaints the place of a hidden widget only in its store.
        if (Drawing && watched != &Is.Window && Is.Window.isVisible()) Paint(static_cast<QWidget*>(watched)->geometry());
        break;
    case QEvent::UpdateRequest:
        // Qt asks a part of a window that paints itself for its update, and sends that part no
        // paint event of its own: it is put again whole.
        if (Drawing && watched != &Is.Window && static_cast<QWidget*>(watched)->isVisible())
            Paint(static_cast<QWidget*>(watched)->geometry());
        break;
    case QEvent::Paint:
        if (Drawing) {
            const auto* widget = static_cast<QWidget*>(watched);
            Paint(static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(&Is.Window, QPoint(0, 0))));
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void ScreenPainting::Paint(const QRegion& asked) {
    const QRegion region = asked & Is.Window.rect();
    if (region.isEmpty()) return;
    QRegion rest = region;
    QImage& picture = Is.Picture1.Surface();
    if (Is.Picture1.isVisible() && picture.size() == Is.Picture1.size() && picture.format() == QImage::Format_RGB32) {
        const QRegion box = region & Is.Picture1.geometry();
        for (const QRect& part : box)
            if (!Is.Picture1Screen.TryPut(picture, part.translated(-Is.Picture1.pos()))) return Stop();
        rest -= box;
    }
    if (Is.WindowPicture.isNull()) {
        Is.WindowScreen.FillBlack(rest);
    } else if (Is.WindowPicture.size() == Is.Window.size() && Is.WindowPicture.format() == QImage::Format_RGB32) {
        for (const QRect& part : rest)
            if (!Is.WindowScreen.TryPut(Is.WindowPicture, part)) return Stop();
    } else {
        for (const QRect& part : rest) Is.WindowScreen.PutCopy(Under(part), part.topLeft());
    }
    // The comment and the other widgets over what was just put, each from a copy of what lies
    // under it.
    for (QWidget* widget : Overlays()) {
        const QRect over = region.boundingRect() & widget->geometry();
        if (!over.isEmpty()) Is.WindowScreen.PutCopy(Composed(over), over.topLeft());
    }
}

QImage ScreenPainting::Under(const QRect& rectangle) const {
    QImage pixels(rectangle.size(), QImage::Format_RGB32);
    pixels.fill(Qt::black);
    QPainter painter(&pixels);
    painter.translate(-rectangle.topLeft());
    if (!Is.WindowPicture.isNull()) painter.drawImage(rectangle.topLeft(), Is.WindowPicture, rectangle);
    if (Is.Picture1.isVisible()) {
        const QRect box = rectangle & Is.Picture1.geometry();
        if (!box.isEmpty()) painter.drawImage(box.topLeft(), Is.Picture1.Surface(), box.translated(-Is.Picture1.pos()));
    }
    return pixels;
}

QImage ScreenPainting::Composed(const QRect& rectangle) {
    QImage pixels = Under(rectangle);
    QPainter painter(&pixels);
    for (QWidget* widget : Overlays()) {
        if (!rectangle.intersects(widget->geometry())) continue;
        const QPoint at = widget->pos() - rectangle.topLeft();
        if (widget == &Is.Comment) {
            painter.save();
            painter.translate(at);
            Is.Comment.PaintText(painter);
            painter.restore();
        } else {
            // Any other widget paints itself as it would into Qt's store.
            Rendering = true;
            widget->render(&painter, at, QRegion(), QWidget::DrawChildren);
            Rendering = false;
        }
    }
    return pixels;
}

#include "platform/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Room for the window manager's frame around a window not yet framed: a title bar and borders.
constexpr int FrameWidth = 16;
constexpr int FrameHeight = 48;

}  // namespace

ScreenFit::ScreenFit(QObject* parent) : QObject(parent) {}

void ScreenFit::Fit(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen || window->isFullScreen() || window->isMaximized()) return;
    const QRect room = screen->availableGeometry();
    const QSize most(std::max(1, room.width() - FrameWidth), std::max(1, room.height() - FrameHeight));
    if (window->width() > most.width() || window->height() > most.height())
        window->resize(window->size().boundedTo(most).expandedTo(window->minimumSize().boundedTo(most)));
    QRect frame(window->pos(), window->size() + QSize(FrameWidth, FrameHeight));
    if (room.contains(frame)) return;
    // Moved in from whichever edge it crosses; the top left stays on screen first.
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    frame.moveTop(std::max(frame.top(), room.top()));
    window->move(frame.topLeft());
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) Fit(widget);
    }
    return QObject::eventFilter(watched, event);
}

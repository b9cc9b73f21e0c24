/*
 * Shows the widget frameless and full screen on the primary screen, with an idle inhibitor tied to
 * its window.
 */
#include "platform/WaylandWindowLock.h"

#include "platform/IdleInhibitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QWidget>

void WaylandWindowLock::Cover(QWidget& window, const QRect& area) {
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    if (QScreen* screen = QGuiApplication::primaryScreen()) window.setScreen(screen);
    window.resize(area.size());
    window.showFullScreen();
    window.activateWindow();
    QWindow* handle = window.windowHandle();
    // Covering the same window again finds the inhibitor and adds no second one.
    if (handle && !window.findChild<IdleInhibitor*>()) new IdleInhibitor(*handle, &window);
}

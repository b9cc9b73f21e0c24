#include "platform/ScreenLock.h"

#include "platform/X11ScreenLock.h"

#include <QGuiApplication>
#include <QWidget>

std::unique_ptr<ScreenLock> ScreenLock::ForThisDesktop() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return std::make_unique<X11ScreenLock>();
    return std::make_unique<ScreenLock>();
}

// The plain lock: the platform gives input to the window on top, and there is nothing to take.
bool ScreenLock::TakeInput(std::chrono::milliseconds) { return true; }

void ScreenLock::Cover(QWidget& window, const QRect& area) {
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(area);
    window.showFullScreen();
    window.raise();
    window.activateWindow();
}

void ScreenLock::HoldInputOn(QWidget& window) { window.activateWindow(); }

void ScreenLock::Uncover(QWidget&) {}

#include "platform/ScreenLock.h"

#include <QWidget>

// The plain lock: the platform gives input to the window on top, and there is nothing to take.
bool ScreenLock::TakeInput(std::chrono::milliseconds) { return true; }

QString ScreenLock::Withheld() const { return QString(); }

void ScreenLock::Cover(QWidget& window, const QRect& area) {
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(area);
    window.showFullScreen();
    window.raise();
    window.activateWindow();
}

void ScreenLock::HoldInputOn(QWidget& window) { window.activateWindow(); }

void ScreenLock::KeepAboveEveryClient() {}

void ScreenLock::Uncover(QWidget&) {}

void ScreenLock::Release() {}

bool ScreenLock::PlacesWindows() const { return true; }

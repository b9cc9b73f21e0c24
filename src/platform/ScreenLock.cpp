#include "platform/ScreenLock.h"

#include "platform/DisplayPlatform.h"
#include "platform/IdleInhibitor.h"
#include "platform/X11ScreenLock.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QWidget>

std::unique_ptr<ScreenLock> ScreenLock::ForThisDesktop() {
    if (DisplayPlatform::Current() == DisplayPlatform::Kind::X11) return std::make_unique<X11ScreenLock>();
    return std::make_unique<ScreenLock>();
}

// The plain lock: the platform gives input to the window on top, and there is nothing to take.
bool ScreenLock::TakeInput(std::chrono::milliseconds) { return true; }

QString ScreenLock::Withheld() const { return QString(); }

void ScreenLock::Cover(QWidget& window, const QRect& area) {
    if (DisplayPlatform::Current() == DisplayPlatform::Kind::Wayland) {
        // A Wayland client can neither place its window nor keep it above others: it asks the
        // compositor for full screen on the primary output, and asks it not to blank that output
        // while the show is there.
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        if (QScreen* screen = QGuiApplication::primaryScreen()) window.setScreen(screen);
        window.resize(area.size());
        window.showFullScreen();
        window.activateWindow();
        QWindow* handle = window.windowHandle();
        if (handle && !window.findChild<IdleInhibitor*>()) new IdleInhibitor(*handle, &window);
        return;
    }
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

bool ScreenLock::PlacesWindows() const { return DisplayPlatform::Current() != DisplayPlatform::Kind::Wayland; }

/*
 * Turns the platform plugin Qt runs on into a display kind, and builds the host-window message and
 * the display's name and key from it. Current keeps no result, so the other functions ask again on
 * each call.
 */
#include "platform/DisplayPlatform.h"

#include "platform/X11Connection.h"

#include <QGuiApplication>

namespace DisplayPlatform {

Kind Current() {
    if (X11Connection::QtRunsOnX11()) return Kind::X11;
    // Qt names its Wayland plugins "wayland", "wayland-egl" and so on.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return Kind::Wayland;
    return Kind::Other;
}

QString HostWindowsMissing() {
    // A Wayland client cannot place its surfaces inside another client's window.
    if (Current() == Kind::Wayland) return QStringLiteral("/P needs an X11 host window");
    return QString();
}

QString DisplayName() {
    switch (Current()) {
    case Kind::X11: return qEnvironmentVariable("DISPLAY");
    case Kind::Wayland: {
        const QString socket = qEnvironmentVariable("WAYLAND_DISPLAY");
        // The Wayland client library falls back to this same socket name when the variable is not
        // set.
        return socket.isEmpty() ? QStringLiteral("wayland-0") : socket;
    }
    case Kind::Other: break;
    }
    return QString();
}

QString DisplayKey() {
    // With DISPLAY set to :0 the key is x11:0.
    if (Current() == Kind::X11) return QStringLiteral("x11") + qEnvironmentVariable("DISPLAY");
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("wayland")) return QStringLiteral("wayland-") + DisplayName();
    return platform;
}

}  // namespace DisplayPlatform

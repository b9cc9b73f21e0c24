#include "platform/ForeignWindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace ForeignWindow {

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

quint32 RootWindow() {
    xcb_connection_t* c = Connection();
    if (!c) return 0;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : 0;
}

bool Exists(quint32 id) {
    xcb_connection_t* c = Connection();
    if (!c || id == 0) return false;
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), &error);
    const bool exists = reply != nullptr && error == nullptr;
    std::free(reply);
    std::free(error);
    return exists;
}

QSize ClientSize(quint32 id) {
    xcb_connection_t* c = Connection();
    if (!c || id == 0) return QSize(0, 0);
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), &error);
    const QSize size = reply && !error ? QSize(reply->width, reply->height) : QSize(0, 0);
    std::free(reply);
    std::free(error);
    return size;
}

bool EmbedInto(QWidget& surface, quint32 id, QPoint position) {
    if (!Connection() || !Exists(id)) return false;
    QWindow* host = QWindow::fromWinId(WId(id));
    if (!host) return false;
    surface.setAttribute(Qt::WA_NativeWindow);
    surface.winId();
    QWindow* window = surface.windowHandle();
    if (!window) return false;
    window->setFlag(Qt::WindowTransparentForInput);
    window->setParent(host);
    window->setPosition(position);
    surface.move(position);
    surface.show();
    return true;
}

}  // namespace ForeignWindow

namespace ForeignWindow {

void Detach(QWidget& surface) {
    if (QWindow* window = surface.windowHandle()) window->setParent(nullptr);
    surface.hide();
}

}  // namespace ForeignWindow

#include "platform/ForeignWindow.h"

#include "platform/X11Connection.h"

#include <QWidget>
#include <QWindow>

namespace ForeignWindow {

quint32 RootWindow() {
    const X11Connection* x11 = X11Connection::OfQt();
    return x11 ? x11->Root() : 0;
}

bool Exists(quint32 id) {
    const X11Connection* x11 = X11Connection::OfQt();
    if (!x11 || id == 0) return false;
    return bool(x11->Await(xcb_get_window_attributes_reply, xcb_get_window_attributes(x11->Xcb(), id)));
}

QSize ClientSize(quint32 id) {
    const X11Connection* x11 = X11Connection::OfQt();
    if (!x11 || id == 0) return QSize(0, 0);
    const auto geometry = x11->Await(xcb_get_geometry_reply, xcb_get_geometry(x11->Xcb(), id));
    return geometry ? QSize(geometry->width, geometry->height) : QSize(0, 0);
}

bool EmbedInto(QWidget& surface, quint32 id, QPoint position) {
    if (!X11Connection::OfQt() || !Exists(id)) return false;
    QWindow* host = QWindow::fromWinId(WId(id));
    if (!host) return false;
    // A change of flags on a window that is made tells a window manager the window's states
    // again (_NET_WM_STATE messages to the root), which a daemon's window must not see: a window
    // of its own gets its flags before it is made.
    if (surface.isWindow() && !surface.internalWinId()) surface.setWindowFlag(Qt::WindowTransparentForInput);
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

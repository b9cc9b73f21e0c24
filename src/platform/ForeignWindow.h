#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Windows of other programs, by their X11 window id: the preview's host. Qt's wrapper for a foreign
// window answers for ids that name nothing and reports 0 × 0, so the X server itself is asked.
// On a platform without foreign windows (offscreen) there is no host at all.
namespace ForeignWindow {

// The root window of the display's first screen; 0 where there is no X server.
quint32 RootWindow();

// True while id names a window on the X server.
bool Exists(quint32 id);

// The client size of window id in pixels; 0 × 0 when there is no such window.
QSize ClientSize(quint32 id);

// Makes surface a child window of host id at position (pixels), shown, taking none of the host's
// input. False where that cannot be done.
bool EmbedInto(QWidget& surface, quint32 id, QPoint position);

// Takes surface out of its host again, hidden.
void Detach(QWidget& surface);

}  // namespace ForeignWindow

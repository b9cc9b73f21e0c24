/*
 * Turns counter steps into at most one pushed override cursor, popped when the count returns to 0
 * or on destruction.
 */
#include "platform/PointerDisplay.h"

#include <QCursor>
#include <QGuiApplication>

PointerDisplay::~PointerDisplay() {
    if (Hidden && qGuiApp) QGuiApplication::restoreOverrideCursor();
}

int PointerDisplay::ShowCursor(bool show) {
    Count += show ? 1 : -1;
    Apply();
    return Count;
}

void PointerDisplay::HideFully() {
    // From 0 this takes six steps and ends at -6.
    while (ShowCursor(false) >= -5) {
    }
}

void PointerDisplay::ShowFully() {
    while (ShowCursor(true) <= 5) {
    }
}

void PointerDisplay::Apply() {
    const bool hide = Count < 0;
    if (hide == Hidden || !qGuiApp) return;
    if (hide)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else
        QGuiApplication::restoreOverrideCursor();
    Hidden = hide;
}

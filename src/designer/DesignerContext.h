#pragma once

#include "core/Brindlewick.h"

#include <QString>

// What the designer and its dialogs use of the program's state, handed in by whoever opens the
// designer; the references are to state that outlives every window.
struct DesignerContext {
    const Brindlewick::DissolveTable& Names;  // the transition names the editor offers and templates keep
    Brindlewick::DesignerState& Memory;       // the editor's last folders, from one opening to the next
    const QString& HelpFile;                  // the help page; "" when the program has none
    qint16 TwipsPerPixelX = 15;               // the screen's, for the image viewer
    qint16 TwipsPerPixelY = 15;
};

#pragma once

#include "core/PlatformError.h"
#include "picture/Picture.h"

#include <QSize>
#include <QString>

// What loading the picture at path for a box of drawSize (none: its natural size) is refused
// with, as the user would read it; empty when it loads.
inline QString ErrorOf(const QString& path, QSize drawSize = {}) {
    try {
        LoadPicture(path, drawSize, 15, 15);
    } catch (const PlatformError& e) {
        return e.Description;
    }
    return QString();
}

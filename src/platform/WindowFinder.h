#pragma once

#include <QString>

// Finds a top-level window by its exact title, as the single-instance test needs.
// On X11 it asks the X server, so windows of other processes count; on other Qt platforms
// (offscreen) only this program's own windows can be seen.
namespace WindowFinder {

bool TopLevelWindowExists(const QString& title);

}  // namespace WindowFinder

#pragma once

// The screen's twips per pixel: 1440 twips make an inch, so 1440 / the logical DPI (15 at 96 DPI).
// Needs a running QGuiApplication; without a screen it reports 15.
namespace Screen {

double TwipsPerPixelX();
double TwipsPerPixelY();

}  // namespace Screen

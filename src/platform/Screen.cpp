/*
 * Turns the primary screen's logical DPI into twips per pixel, separately for each axis.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace Screen {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double FallbackDpi = 96.0;

// A DPI of 0 or less counts as 96; a DPI of 144 gives 1440 / 144 = 10.
double TwipsPerPixel(double dpi) { return TwipsPerInch / (dpi > 0 ? dpi : FallbackDpi); }

}  // namespace

double TwipsPerPixelX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return TwipsPerPixel(screen ? screen->logicalDotsPerInchX() : FallbackDpi);
}

double TwipsPerPixelY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return TwipsPerPixel(screen ? screen->logicalDotsPerInchY() : FallbackDpi);
}

}  // namespace Screen

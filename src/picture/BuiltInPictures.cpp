/*
 * Reads two images from the Qt resources on first use and keeps each in a function-local static,
 * so later calls decode nothing.
 */
#include "picture/BuiltInPictures.h"

#include "core/PlatformError.h"

namespace BuiltInPictures {

namespace {

QImage Resource(const char* name) {
    QImage image(QStringLiteral(":/assets/") + QLatin1String(name));
    // A throw here leaves the caller's static uninitialised, so the next call tries again.
    if (image.isNull()) throw PlatformError(QStringLiteral("Built-in picture missing: %1").arg(QLatin1String(name)));
    return image;
}

}  // namespace

Picture FallbackPicture(double twipsPerPixelX, double twipsPerPixelY) {
    static const QImage image = Resource("fallback.png");
    return Picture::FromImage(image, twipsPerPixelX, twipsPerPixelY);
}

QImage Logo() {
    static const QImage image = Resource("logo.png");
    return image;
}

}  // namespace BuiltInPictures

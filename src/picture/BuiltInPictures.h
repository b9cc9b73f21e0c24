#pragma once

#include "picture/Picture.h"

// The pictures built into the program, artwork of its own.
namespace BuiltInPictures {

// Shown when a slide cannot be: an empty playlist or a picture that cannot be read.
Picture FallbackPicture(double twipsPerPixelX, double twipsPerPixelY);

// The 93 × 53 logo of the preview.
QImage Logo();

}  // namespace BuiltInPictures

#pragma once

#include "pixel_image.h"

namespace teklo::art {

// The image resampled to `width` x `height`: smoothly (bilinear, from the
// pixels' centres) in the 32-bit formats, each byte on its own so the
// format is kept; by the nearest pixel for Indexed8, whose palette stays.
// The same image when the size is its own; an empty image for a size of
// 0 or less.
PixelImage ResizeImage(const PixelImage& source, int width, int height);

}  // namespace teklo::art

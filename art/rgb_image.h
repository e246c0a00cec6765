#pragma once

#include <cstddef>
#include <vector>

#include "face/color.h"

namespace teklo::art {

// A 24-bit picture held as it was read: one colour per pixel, rows from the top.
struct RgbImage {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::vector<Rgb> pixels;

    Rgb At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

}  // namespace teklo::art

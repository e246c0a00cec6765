#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "face/color.h"

namespace teklo::art::testing {

struct FixtureOptions {
    int width = 16;     // pixels
    int height = 16;    // pixels
    bool grey = false;  // one component instead of YCbCr
    int quality = 75;   // IJG scale
    bool progressive = false;
};

// A JPEG stream made with libjpeg's compressor from a pixel function, so
// tests need no picture files.
std::vector<std::uint8_t> EncodeJpeg(const FixtureOptions& options,
                                     const std::function<Rgb(int x, int y)>& pixel);

}  // namespace teklo::art::testing

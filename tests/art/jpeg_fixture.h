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
    bool cmyk = false;  // four components, as print workflows write
    int quality = 75;   // IJG scale
    bool progressive = false;
};

// A JPEG stream made with libjpeg's compressor from a pixel function, so
// tests need no picture files.
std::vector<std::uint8_t> EncodeJpeg(const FixtureOptions& options,
                                     const std::function<Rgb(int x, int y)>& pixel);

struct ReferenceOptions {
    bool floatDct = true;
    bool fancyUpsampling = true;
    bool quantise = false;  // to 236 colours in two passes
    bool dither = true;     // Floyd-Steinberg when quantising
};

struct ReferenceImage {
    int width = 0;
    int height = 0;
    int components = 0;                 // samples per pixel: 3 RGB, or 1 grey or index
    std::vector<std::uint8_t> samples;  // rows from the top
    std::vector<Rgb> colormap;          // when quantised
};

// libjpeg's own decode of `stream`, driven directly and with the given
// choices, to compare the decoder under test against.
ReferenceImage DecodeReference(const std::vector<std::uint8_t>& stream,
                               const ReferenceOptions& options);

}  // namespace teklo::art::testing

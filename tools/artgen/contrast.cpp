/*
 * Measures how readable a text colour is over a picture, by WCAG contrast. Linear turns an sRGB
 * channel into linear light, RelativeLuminance weights the three channels, and ContrastRatio
 * compares two luminances. The two Measure functions count the pixels of a clipped region whose
 * ratio against the text colour reaches 3:1: every pixel of a box, or only the pixels a glyph mask
 * marks.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace teklo::artgen {
namespace {

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    // Undoes the sRGB curve, with a straight segment near black and a 2.4 power above it: channel
    // 0 gives 0, and channel 255 gives c = 1, so (1.055 / 1.055)^2.4 = 1.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double ContrastRatio(const std::uint8_t* a, const std::uint8_t* b) {
    const double la = RelativeLuminance(a[0], a[1], a[2]);
    const double lb = RelativeLuminance(b[0], b[1], b[2]);
    // The 0.05 added to both sides keeps the ratio finite for black; black against white gives (1
    // + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Readability MeasureReadability(const RgbImage& picture, int left, int top, int width, int height,
                               const std::uint8_t text[3]) {
    Readability result;
    // Clips the box to the picture: left -5 and width 20 give x from 0 to 15. A box wholly outside
    // runs no loop, leaving pixels at 0 and percent() at 0.
    const int x0 = std::max(0, left);
    const int y0 = std::max(0, top);
    const int x1 = std::min(picture.width, left + width);
    const int y1 = std::min(picture.height, top + height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            ++result.pixels;
            if (ContrastRatio(picture.At(x, y), text) >= 3.0) {
                ++result.readable;
            }
        }
    }
    return result;
}

Readability MeasureGlyphReadability(const RgbImage& picture, int left, int top,
                                    const TextMask& mask, const std::uint8_t text[3]) {
    Readability result;
    const int y0 = std::max(0, top);
    const int x0 = std::max(0, left);
    const int y1 = std::min(picture.height, top + mask.height);
    const int x1 = std::min(picture.width, left + mask.width);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The mask is indexed relative to its corner, and the clipping above keeps x - left
            // and y - top inside the mask.
            if (mask.At(x - left, y - top) == 0) {
                continue;
            }
            ++result.pixels;
            if (ContrastRatio(picture.At(x, y), text) >= 3.0) {
                ++result.readable;
            }
        }
    }
    return result;
}

}  // namespace teklo::artgen

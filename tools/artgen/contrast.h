#pragma once

#include <cstdint>

#include "image.h"
#include "text_mask.h"

namespace teklo::artgen {

// WCAG 2 relative luminance of an sRGB colour, 0 to 1.
double RelativeLuminance(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// WCAG contrast ratio of two colours, 1 to 21.
double ContrastRatio(const std::uint8_t* a, const std::uint8_t* b);

struct Readability {
    int pixels = 0;    // picture pixels measured: inside the text box, or under the glyphs
    int readable = 0;  // of those, with a contrast ratio of at least 3:1
    double percent() const { return pixels == 0 ? 0.0 : 100.0 * readable / pixels; }
};

// The share of picture pixels in the box (left, top, width, height), clipped
// to the picture, whose contrast against `text` reaches 3:1.
Readability MeasureReadability(const RgbImage& picture, int left, int top, int width, int height,
                               const std::uint8_t text[3]);

// The share of picture pixels under the text's glyphs, the mask laid with
// its top-left corner at (left, top) and clipped to the picture, whose
// contrast against `text` reaches 3:1. A pixel is under a glyph when the
// glyph covers any of it: the edges of the strokes count as much as their
// middles.
Readability MeasureGlyphReadability(const RgbImage& picture, int left, int top,
                                    const TextMask& mask, const std::uint8_t text[3]);

}  // namespace teklo::artgen

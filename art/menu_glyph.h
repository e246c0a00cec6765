#pragma once

#include <array>

#include "art/rgb_image.h"
#include "face/color.h"

namespace teklo::art {

// The menu picture as a skin menu item draws it: 16 x 16 pixels with a mask.
struct MenuGlyph {
    static constexpr int kSize = 16;  // pixels, both ways

    std::array<Rgb, kSize * kSize> pixels{};   // rows from the top
    std::array<bool, kSize * kSize> opaque{};  // false where the item's background shows
    Rgb transparentColor;                      // the source's bottom-left pixel

    Rgb At(int x, int y) const { return pixels[y * kSize + x]; }
    bool IsOpaque(int x, int y) const { return opaque[y * kSize + x]; }
};

// Scales `picture` into 16 x 16 by taking single source pixels, without
// averaging: from a 32 x 32 picture, the top-left pixel of each 2 x 2
// block (even column, even row counted from the top). The same pixel gives
// colour and mask; every pixel of the transparent colour is left out.
// `picture` must not be empty.
MenuGlyph HalveMenuPicture(const RgbImage& picture);

}  // namespace teklo::art

/*
 * Reduces a picture to a 16 x 16 menu glyph by point sampling, with the mask taken from the colour
 * of the picture's bottom-left pixel.
 */
#include "art/menu_glyph.h"

#include <cstdint>

namespace teklo::art {

MenuGlyph HalveMenuPicture(const RgbImage& picture) {
    MenuGlyph glyph;
    glyph.transparentColor = picture.At(0, picture.height - 1);
    for (int y = 0; y < MenuGlyph::kSize; ++y) {
        // The product is widened to 64 bits before dividing; with height 32, row 5 reads source
        // row 10.
        const auto sy = static_cast<int>(std::int64_t{y} * picture.height / MenuGlyph::kSize);
        for (int x = 0; x < MenuGlyph::kSize; ++x) {
            const auto sx = static_cast<int>(std::int64_t{x} * picture.width / MenuGlyph::kSize);
            const Rgb colour = picture.At(sx, sy);
            glyph.pixels[y * MenuGlyph::kSize + x] = colour;
            glyph.opaque[y * MenuGlyph::kSize + x] = colour != glyph.transparentColor;
        }
    }
    return glyph;
}

}  // namespace teklo::art

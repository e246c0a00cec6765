/*
 * Checks HalveMenuPicture, which turns a 32 × 32 picture into a 16 × 16 glyph. Each glyph pixel
 * takes the top-left pixel of its 2 × 2 block, and any pixel matching the colour found at (0, 31)
 * becomes transparent. The last test runs the carried menu bitmap through ReadBmp and the same
 * halving.
 */
#include "art/menu_glyph.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "art/bmp_reader.h"
#include "art/picture_streams.h"

namespace teklo::art {
namespace {

constexpr Rgb kWhite{255, 255, 255};

// A 32 x 32 picture whose every pixel is told apart by its colour.
RgbImage Numbered() {
    // Colours are x*8 and y*8 with blue 100, so every pixel differs and none is white until one is
    // set.
    RgbImage image{32, 32, {}};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            image.pixels.push_back(
                {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 100});
        }
    }
    return image;
}

void Set(RgbImage& image, int x, int y, Rgb colour) {
    image.pixels[y * image.width + x] = colour;
}

TEST(MenuGlyphTest, KeepsTheTopLeftPixelOfEachBlockForColourAndMask) {
    RgbImage picture = Numbered();
    Set(picture, 0, 31, kWhite);  // the transparent colour
    Set(picture, 4, 6, kWhite);   // kept: even column, even row
    Set(picture, 5, 6, kWhite);   // dropped with its block's other odd pixels
    Set(picture, 9, 11, kWhite);
    const MenuGlyph glyph = HalveMenuPicture(picture);
    EXPECT_EQ(glyph.transparentColor, kWhite);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Rgb source = picture.At(2 * x, 2 * y);
            EXPECT_EQ(glyph.At(x, y), source) << x << "," << y;
            EXPECT_EQ(glyph.IsOpaque(x, y), source != kWhite) << x << "," << y;
        }
    }
    // Glyph (2,3) comes from source (4,6), set to white, so it is transparent.
    EXPECT_FALSE(glyph.IsOpaque(2, 3));
    // Glyph (4,5) comes from (8,10); the white at (9,11) falls at an odd position and is dropped.
    EXPECT_TRUE(glyph.IsOpaque(4, 5));
}

TEST(MenuGlyphTest, TheBottomLeftColourIsTransparentWhateverItIs) {
    RgbImage picture = Numbered();
    const Rgb key{1, 2, 3};
    Set(picture, 0, 31, key);
    Set(picture, 10, 10, key);
    Set(picture, 12, 12, kWhite);
    const MenuGlyph glyph = HalveMenuPicture(picture);
    EXPECT_EQ(glyph.transparentColor, key);
    // (10,10) holds the key and maps to glyph (5,5); white at (12,12) stays opaque because only
    // the key colour is transparent.
    EXPECT_FALSE(glyph.IsOpaque(5, 5));
    EXPECT_TRUE(glyph.IsOpaque(6, 6));
}

TEST(MenuGlyphTest, TheCarriedMenuPictureLeavesItsWhiteOut) {
    const auto picture = std::get<RgbImage>(ReadBmp(MenuPictureStream()));
    const MenuGlyph glyph = HalveMenuPicture(picture);
    EXPECT_EQ(glyph.transparentColor, kWhite);
    int opaque = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            opaque += glyph.IsOpaque(x, y) ? 1 : 0;
        }
    }
    // The corners around the round badge show the background, most of the
    // badge does not.
    EXPECT_FALSE(glyph.IsOpaque(0, 0));
    EXPECT_FALSE(glyph.IsOpaque(15, 0));
    EXPECT_FALSE(glyph.IsOpaque(0, 15));
    EXPECT_FALSE(glyph.IsOpaque(15, 15));
    // More than half of the 256 glyph pixels are opaque, but not all of them.
    EXPECT_GT(opaque, 128);
    EXPECT_LT(opaque, 256);
}

}  // namespace
}  // namespace teklo::art

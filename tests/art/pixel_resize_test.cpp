/*
 * Checks ResizeImage. Direct-colour images scale smoothly and keep their format and pad byte.
 * Indexed images copy the nearest pixel and keep their palette. Same-size input comes back
 * unchanged, and zero or empty input gives empty pixels.
 */
#include "art/pixel_resize.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace teklo::art {
namespace {

PixelImage Gradient(int width, int height, PixelFormat format) {
    // WhiteImage sets the size and format, and the loop then writes four bytes per pixel, whatever
    // the format's byte order.
    PixelImage image = WhiteImage(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // The first byte ramps from 0 to 255 across the row; with width 16 each step is 255 /
            // 15 = 17.
            p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
            p[2] = 128;
            p[3] = 0xFF;
        }
    }
    return image;
}

// Enlarged smoothly: a gradient stays a gradient (every step small), the
// corners keep their colours, the pad byte stays opaque.
TEST(ResizeImage, EnlargesSmoothlyKeepingCornersAndFormat) {
    const PixelImage source = Gradient(16, 16, PixelFormat::Bgrx);
    for (const int size : {20, 24, 32, 50}) {
        SCOPED_TRACE(size);
        const PixelImage big = ResizeImage(source, size, size);
        ASSERT_EQ(big.width, size);
        ASSERT_EQ(big.height, size);
        ASSERT_EQ(big.pixels.size(), static_cast<std::size_t>(size) * size * 4);
        EXPECT_EQ(big.format, PixelFormat::Bgrx);
        EXPECT_EQ(big.At(0, 0), source.At(0, 0));
        EXPECT_EQ(big.At(size - 1, size - 1), source.At(15, 15));
        for (int y = 0; y < size; ++y) {
            for (int x = 1; x < size; ++x) {
                const std::uint8_t* left =
                    big.pixels.data() + (static_cast<std::size_t>(y) * size + x - 1) * 4;
                const std::uint8_t* here = left + 4;
                ASSERT_GE(here[0], left[0]) << "the gradient rises left to right";
                // The largest allowed step is 18, one above the source's step of 17.
                ASSERT_LE(here[0] - left[0], 255 / 15 + 1) << "no step larger than the source's";
                ASSERT_EQ(here[3], 0xFF);
            }
        }
    }
}

TEST(ResizeImage, IndexedTakesTheNearestPixelAndKeepsThePalette) {
    PixelImage source = WhiteImage(2, 2, PixelFormat::Indexed8);
    source.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    source.pixels = {0, 1, 2, 3};
    const PixelImage big = ResizeImage(source, 4, 4);
    EXPECT_EQ(big.palette, source.palette);
    // Each source pixel becomes a 2 × 2 block: index 0 fills the top-left quarter, index 3 the
    // bottom-right.
    EXPECT_EQ(big.pixels,
              (std::vector<std::uint8_t>{0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3}));
}

TEST(ResizeImage, TheSameSizeIsTheSameImageAndNoSizeIsEmpty) {
    const PixelImage source = Gradient(8, 8, PixelFormat::Rgbx);
    EXPECT_EQ(ResizeImage(source, 8, 8).pixels, source.pixels);
    // A zero width, or a source with no pixels, gives no pixels.
    EXPECT_TRUE(ResizeImage(source, 0, 8).pixels.empty());
    EXPECT_TRUE(ResizeImage(PixelImage{}, 4, 4).pixels.empty());
}

}  // namespace
}  // namespace teklo::art

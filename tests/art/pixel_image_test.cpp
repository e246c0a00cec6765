/*
 * Checks FormatForVisual, which picks a 4-byte pixel layout from channel masks and bit order, or
 * none for other layouts. It also checks ColorOfPixel, which reads the colour back from each
 * layout, and WhiteImage, which sizes and fills a new image.
 */
#include "art/pixel_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace teklo::art {
namespace {

TEST(PixelImageTest, VisualMasksChooseTheByteOrder) {
    struct Case {
        const char* name;
        std::uint32_t red, green, blue;
        bool msbFirst;
        std::optional<PixelFormat> format;
    };
    const Case cases[] = {
        {"RGB masks, LSBFirst", 0xFF0000, 0x00FF00, 0x0000FF, false, PixelFormat::Bgrx},
        {"RGB masks, MSBFirst", 0xFF0000, 0x00FF00, 0x0000FF, true, PixelFormat::Xrgb},
        {"BGR masks, LSBFirst", 0x0000FF, 0x00FF00, 0xFF0000, false, PixelFormat::Rgbx},
        {"BGR masks, MSBFirst", 0x0000FF, 0x00FF00, 0xFF0000, true, PixelFormat::Xbgr},
        {"16-bit 5-6-5", 0xF800, 0x07E0, 0x001F, false, std::nullopt},
        {"30-bit 10-10-10", 0x3FF00000, 0x000FFC00, 0x000003FF, false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatForVisual(c.red, c.green, c.blue, c.msbFirst), c.format) << c.name;
    }
}

TEST(PixelImageTest, ColoursReadBackFromEveryFormat) {
    // One pixel 0x00RRGGBB = 0x00102030 as a little-endian word, then as a big-endian one.
    const std::uint8_t lsb[] = {0x30, 0x20, 0x10, 0xFF};
    const std::uint8_t msb[] = {0xFF, 0x10, 0x20, 0x30};
    const Rgb colour{0x10, 0x20, 0x30};
    // The formats differ only in byte order: Bgrx is B G R X, Xrgb is X R G B, Rgbx is R G B X,
    // and Xbgr is X B G R.
    EXPECT_EQ(ColorOfPixel(PixelFormat::Bgrx, lsb), colour);
    EXPECT_EQ(ColorOfPixel(PixelFormat::Xrgb, msb), colour);
    const std::uint8_t lsbSwapped[] = {0x10, 0x20, 0x30, 0xFF};
    const std::uint8_t msbSwapped[] = {0xFF, 0x30, 0x20, 0x10};
    EXPECT_EQ(ColorOfPixel(PixelFormat::Rgbx, lsbSwapped), colour);
    EXPECT_EQ(ColorOfPixel(PixelFormat::Xbgr, msbSwapped), colour);

    PixelImage indexed = WhiteImage(3, 2, PixelFormat::Indexed8);
    // Indexed8 takes one byte per pixel, so 3 × 2 gives 6 bytes.
    EXPECT_EQ(indexed.pixels.size(), 6u);
    EXPECT_EQ(indexed.At(2, 1), (Rgb{255, 255, 255}));
    PixelImage direct = WhiteImage(3, 2, PixelFormat::Xbgr);
    // Direct formats take four bytes per pixel: 3 × 2 × 4 = 24 bytes.
    EXPECT_EQ(direct.pixels.size(), 24u);
    EXPECT_EQ(direct.At(2, 1), (Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace teklo::art

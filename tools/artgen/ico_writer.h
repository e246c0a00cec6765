#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "image.h"

namespace teklo::artgen {

struct PaletteColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(PaletteColor, PaletteColor) = default;
};

// The standard 16-colour palette in its order.
inline constexpr std::array<PaletteColor, 16> kStandard16{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// An ICO file of nine images: 4-bit 48, 32, 16; 8-bit 48, 32, 16; 32-bit 48,
// 32, 16; each a BITMAPINFOHEADER image with its height doubled, followed by
// its 1-bit AND mask. `sizes48_32_16` holds the art of the three sizes.
std::vector<std::uint8_t> EncodeIcon(const std::array<RgbaImage, 3>& sizes48_32_16);

// The 256-colour palette the 8-bit image of `image` uses: black first, then
// a median cut of the opaque pixels.
std::vector<PaletteColor> IconPalette256(const RgbaImage& image);

}  // namespace teklo::artgen

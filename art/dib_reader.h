#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace teklo::art {

// The shape of a device-independent bitmap as its information header gives
// it; shared by BMP files and the images of an icon group.
struct DibLayout {
    int width = 0;                // pixels
    int height = 0;               // pixels of the colour image
    bool topDown = false;         // rows stored from the top
    int bitCount = 0;             // 1, 4, 8, 24 or 32
    std::size_t headerSize = 0;   // bytes of the information header
    std::size_t paletteSize = 0;  // entries of 4 bytes in the colour table after the header
    std::size_t stride = 0;       // bytes of one stored row, padded to 4

    std::size_t PixelBytes() const { return stride * static_cast<std::size_t>(height); }
};

// Reads an uncompressed information header (BITMAPINFOHEADER or one of its
// longer successors) at the start of `bytes`. `heightFactor` is 2 for icon
// images, whose header counts the mask's rows too. Gives nothing for a header
// that is cut off, compressed, of another depth or inconsistent.
std::optional<DibLayout> ReadDibLayout(std::span<const std::uint8_t> bytes, int heightFactor = 1);

// The colour image as 0xAARRGGBB, rows from the top. Alpha is 0xFF except
// for 32-bit images, which keep their fourth byte. Gives nothing when
// `palette` or `bits` is shorter than the layout needs or a pixel names a
// colour outside the table.
std::optional<std::vector<std::uint32_t>> ReadDibPixels(const DibLayout& layout,
                                                        std::span<const std::uint8_t> palette,
                                                        std::span<const std::uint8_t> bits);

}  // namespace teklo::art

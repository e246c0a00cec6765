/*
 * Parses the first 40 bytes of a DIB information header into a DibLayout and rejects any shape the
 * pixel reader cannot handle. It then unpacks packed palette indices or true-colour bytes into
 * 0xAARRGGBB pixels, rows from the top. ReadDibLayout comes first: its layout sizes the palette
 * and bits spans that the caller cuts out for ReadDibPixels. ReadDibPixels checks their lengths
 * again before indexing.
 */
#include "art/dib_reader.h"

#include <limits>

#include "art/little_endian.h"

namespace teklo::art {
namespace {

constexpr std::uint32_t kUncompressed = 0;  // BI_RGB

// The 40-byte header and its longer successors. No field past the first 40 bytes is read.
bool KnownHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

}  // namespace

std::optional<DibLayout> ReadDibLayout(std::span<const std::uint8_t> bytes, int heightFactor) {
    // Fewer than 40 bytes cannot hold the fields read below, the last of which is at offset 32.
    if (bytes.size() < 40) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = Le32(bytes, 0);
    if (!KnownHeaderSize(headerSize) || headerSize > bytes.size()) {
        return std::nullopt;
    }
    const std::int32_t width = LeSigned32(bytes, 4);
    const std::int32_t storedHeight = LeSigned32(bytes, 8);
    const std::uint16_t planes = Le16(bytes, 12);
    const std::uint16_t bitCount = Le16(bytes, 14);
    const std::uint32_t compression = Le32(bytes, 16);
    const std::uint32_t imageSize = Le32(bytes, 20);
    const std::uint32_t colorsUsed = Le32(bytes, 32);
    // Rejecting the most negative height keeps the row count at or below the int maximum, so the
    // cast into height below cannot overflow.
    if (width <= 0 || storedHeight == 0 ||
        storedHeight == std::numeric_limits<std::int32_t>::min() || planes != 1 ||
        compression != kUncompressed) {
        return std::nullopt;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        return std::nullopt;
    }
    const std::int64_t rows = storedHeight < 0 ? -std::int64_t{storedHeight} : storedHeight;
    // For icons the stored rows cover colour and mask. For example, 64 stored rows with factor 2
    // give height 32, while 63 rows fail.
    if (rows % heightFactor != 0) {
        return std::nullopt;
    }
    DibLayout layout;
    layout.width = width;
    layout.height = static_cast<int>(rows / heightFactor);
    layout.topDown = storedHeight < 0;
    layout.bitCount = bitCount;
    layout.headerSize = headerSize;
    // Bits per row rounded up to whole 32-bit words. Width 10 at 4 bits gives (40+31)/32*4 = 8
    // bytes, and at 24 bits gives (240+31)/32*4 = 32 bytes for 30 used.
    layout.stride = static_cast<std::size_t>(
        (std::uint64_t{static_cast<std::uint32_t>(width)} * bitCount + 31) / 32 * 4);
    // Rows that could not fit in memory cannot fit in the bytes either.
    if (static_cast<std::uint64_t>(rows) >
        std::numeric_limits<std::uint32_t>::max() / layout.stride) {
        return std::nullopt;
    }
    if (bitCount <= 8) {
        const std::uint32_t full = 1u << bitCount;
        if (colorsUsed > full) {
            return std::nullopt;
        }
        // A count of 0 means the full table: 2, 16 or 256 entries.
        layout.paletteSize = colorsUsed == 0 ? full : colorsUsed;
    } else {
        // A table before true-colour pixels is allowed and unused.
        if (colorsUsed > 256) {
            return std::nullopt;
        }
        layout.paletteSize = colorsUsed;
    }
    // A stored image size, when given, must cover the rows.
    if (imageSize != 0 && heightFactor == 1 && imageSize < layout.PixelBytes()) {
        return std::nullopt;
    }
    return layout;
}

std::optional<std::vector<std::uint32_t>> ReadDibPixels(const DibLayout& layout,
                                                        std::span<const std::uint8_t> palette,
                                                        std::span<const std::uint8_t> bits) {
    // Dividing the palette length, instead of multiplying the entry count, avoids overflow.
    if (bits.size() < layout.PixelBytes() || palette.size() / 4 < layout.paletteSize) {
        return std::nullopt;
    }
    // An index past the table fails the whole decode. An 8-bit image with 16 entries that names
    // index 200 gives nothing.
    auto colourAt = [&](std::size_t index) -> std::optional<std::uint32_t> {
        if (index >= layout.paletteSize) {
            return std::nullopt;
        }
        const std::size_t at = index * 4;  // blue, green, red, reserved
        return 0xFF000000u | std::uint32_t{palette[at + 2]} << 16 |
               std::uint32_t{palette[at + 1]} << 8 | palette[at];
    };
    const auto width = static_cast<std::size_t>(layout.width);
    std::vector<std::uint32_t> pixels(width * static_cast<std::size_t>(layout.height));
    for (int y = 0; y < layout.height; ++y) {
        // Bottom-up storage puts the picture's top row last, so y = 0 reads stored row height-1.
        const int storedRow = layout.topDown ? y : layout.height - 1 - y;
        const std::span<const std::uint8_t> row =
            bits.subspan(static_cast<std::size_t>(storedRow) * layout.stride, layout.stride);
        std::uint32_t* out = &pixels[static_cast<std::size_t>(y) * width];
        for (std::size_t x = 0; x < width; ++x) {
            switch (layout.bitCount) {
                // Stored bytes are blue, green, red, alpha.
                case 32:
                    out[x] = std::uint32_t{row[4 * x + 3]} << 24 |
                             std::uint32_t{row[4 * x + 2]} << 16 |
                             std::uint32_t{row[4 * x + 1]} << 8 | row[4 * x];
                    break;
                case 24:
                    out[x] = 0xFF000000u | std::uint32_t{row[3 * x + 2]} << 16 |
                             std::uint32_t{row[3 * x + 1]} << 8 | row[3 * x];
                    break;
                default: {
                    // Palette indices, packed from the high bits of each byte.
                    const std::size_t bitIndex = x * static_cast<std::size_t>(layout.bitCount);
                    // At 4 bits, x=2 gives bitIndex 8 and shift 4, the high nibble of byte 1. x=3
                    // gives bitIndex 12 and shift 0, the low nibble. At 1 bit, x=0 gives shift 7.
                    const unsigned shift = 8 - layout.bitCount - bitIndex % 8;
                    const std::size_t index =
                        (row[bitIndex / 8] >> shift) & ((1u << layout.bitCount) - 1);
                    const auto colour = colourAt(index);
                    if (!colour) {
                        return std::nullopt;
                    }
                    out[x] = *colour;
                }
            }
        }
    }
    return pixels;
}

}  // namespace teklo::art

/*
 * Parses an .ico directory into entries, each a span over its image bytes. For each wanted size it
 * picks, among the BMP-coded entries of exactly that square size, the one with the most bits per
 * pixel, then decodes it with the DIB reader and applies the AND mask. PNG-coded entries are
 * skipped. An entry of a wanted size whose header fails, or a chosen image that fails to decode,
 * fails the whole stream even when other sizes were fine. NetWmIconCardinals flattens the
 * resulting images.
 */
#include "art/icon_reader.h"

#include <optional>

#include "art/dib_reader.h"
#include "art/little_endian.h"

namespace teklo::art {
namespace {

// The directory header holds reserved 0, type 1 and a count. Each 16-byte entry has the width and
// height bytes at 0 and 1, the image length at 8 and the offset at 12.
constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kDirectoryEntry = 16;
// Also the order of the images in the result.
constexpr int kWantedSizes[] = {48, 32, 16};

struct Entry {
    int width = 0;                        // pixels
    int height = 0;                       // pixels
    std::span<const std::uint8_t> image;  // the image's information header onwards
};

// Only the first four bytes of the PNG signature are compared.
bool IsPng(std::span<const std::uint8_t> image) {
    return image.size() >= 4 && image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' &&
           image[3] == 'G';
}

// The colour image with the mask and alpha applied, or nothing for an image
// whose bytes do not hold what its header says.
std::optional<IconImage> Decode(const Entry& entry, const DibLayout& layout) {
    // The directory's sizes must match the header's width and its height after the mask rows are
    // halved off.
    if (layout.width != entry.width || layout.height != entry.height) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> image = entry.image;
    const std::size_t paletteAt = layout.headerSize;
    const std::size_t paletteBytes = layout.paletteSize * 4;
    const std::size_t bitsAt = paletteAt + paletteBytes;
    // Checked so that the subtraction cannot wrap and both spans below lie inside the image.
    if (bitsAt > image.size() || image.size() - bitsAt < layout.PixelBytes()) {
        return std::nullopt;
    }
    auto pixels = ReadDibPixels(layout, image.subspan(paletteAt, paletteBytes),
                                image.subspan(bitsAt, layout.PixelBytes()));
    if (!pixels) {
        return std::nullopt;
    }
    // The AND mask: one bit a pixel, rows padded to 4 bytes, stored in the
    // colour rows' order. A set bit lets the background through.
    const std::size_t maskAt = bitsAt + layout.PixelBytes();
    const std::size_t maskStride = (static_cast<std::size_t>(layout.width) + 31) / 32 * 4;
    const std::size_t maskBytes = maskStride * static_cast<std::size_t>(layout.height);
    // maskAt is within the image because the check above passed. Width 16 gives maskStride
    // (16+31)/32*4 = 4 bytes and 64 mask bytes for 16 rows, and width 48 gives 8-byte rows.
    const bool hasMask = image.size() - maskAt >= maskBytes;
    // Only a 32-bit image may lack its mask, and then its alpha alone decides transparency.
    if (!hasMask && layout.bitCount != 32) {
        return std::nullopt;
    }
    // 32-bit images written before alpha existed leave the channel 0.
    bool anyAlpha = false;
    // If any pixel has nonzero alpha, the channel is kept as stored. Otherwise every pixel is made
    // opaque below. For other depths, ReadDibPixels already set alpha to 0xFF.
    if (layout.bitCount == 32) {
        for (const std::uint32_t p : *pixels) {
            anyAlpha = anyAlpha || (p >> 24) != 0;
        }
    }
    const auto width = static_cast<std::size_t>(layout.width);
    for (int y = 0; y < layout.height; ++y) {
        // Mask rows follow the same bottom-up or top-down order as the colour rows.
        const int storedRow = layout.topDown ? y : layout.height - 1 - y;
        for (std::size_t x = 0; x < width; ++x) {
            std::uint32_t& p = (*pixels)[static_cast<std::size_t>(y) * width + x];
            if (!anyAlpha) {
                p |= 0xFF000000u;
            }
            if (hasMask) {
                const std::uint8_t bits =
                    image[maskAt + static_cast<std::size_t>(storedRow) * maskStride + x / 8];
                if ((bits >> (7 - x % 8) & 1) != 0) {
                    // A set mask bit overrides any colour and alpha, leaving fully transparent
                    // black.
                    p = 0;
                }
            }
        }
    }
    return IconImage{layout.width, layout.height, std::move(*pixels)};
}

}  // namespace

std::variant<std::vector<IconImage>, std::string> ReadIconImages(
    std::span<const std::uint8_t> stream) {
    const std::string invalid = kIconNotValid;
    // Reserved must be 0 and the type must be 1, an icon.
    if (stream.size() < kDirectoryHeader || Le16(stream, 0) != 0 || Le16(stream, 2) != 1) {
        return invalid;
    }
    const std::size_t count = Le16(stream, 4);
    // The division form avoids overflow. It needs count whole entries after the 6-byte header, so
    // 3 entries need at least 54 bytes.
    if (count == 0 || (stream.size() - kDirectoryHeader) / kDirectoryEntry < count) {
        return invalid;
    }
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kDirectoryHeader + i * kDirectoryEntry;
        const std::uint32_t bytes = Le32(stream, at + 8);
        const std::uint32_t offset = Le32(stream, at + 12);
        // The offset is compared first so the subtraction cannot wrap, and an image ending exactly
        // at the stream's end passes.
        if (offset > stream.size() || stream.size() - offset < bytes) {
            return invalid;
        }
        // A size byte of 0 means 256.
        const int width = stream[at] == 0 ? 256 : stream[at];
        const int height = stream[at + 1] == 0 ? 256 : stream[at + 1];
        entries.push_back({width, height, stream.subspan(offset, bytes)});
    }

    std::vector<IconImage> images;
    for (const int size : kWantedSizes) {
        const Entry* best = nullptr;
        std::optional<DibLayout> bestLayout;
        for (const Entry& entry : entries) {
            if (entry.width != size || entry.height != size || IsPng(entry.image)) {
                continue;
            }
            // Factor 2, because the icon header's height counts the mask rows too.
            const auto layout = ReadDibLayout(entry.image, 2);
            if (!layout) {
                return invalid;
            }
            // The strict comparison keeps the earliest entry among equal depths.
            if (!bestLayout || layout->bitCount > bestLayout->bitCount) {
                best = &entry;
                bestLayout = layout;
            }
        }
        if (best == nullptr) {
            continue;
        }
        auto image = Decode(*best, *bestLayout);
        if (!image) {
            return invalid;
        }
        images.push_back(std::move(*image));
    }
    // A group with no BMP-coded 48, 32 or 16 image fails.
    if (images.empty()) {
        return invalid;
    }
    return images;
}

// One 16x16 image gives 2 + 256 = 258 values, and the images follow one another in input order.
std::vector<std::uint32_t> NetWmIconCardinals(const std::vector<IconImage>& images) {
    std::vector<std::uint32_t> cardinals;
    for (const IconImage& image : images) {
        cardinals.push_back(static_cast<std::uint32_t>(image.width));
        cardinals.push_back(static_cast<std::uint32_t>(image.height));
        cardinals.insert(cardinals.end(), image.argb.begin(), image.argb.end());
    }
    return cardinals;
}

}  // namespace teklo::art

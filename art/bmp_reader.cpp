/*
 * Checks the 14-byte file header, passes the rest to ReadDibLayout for the information header,
 * then checks that the colour table lies between that header and the pixel offset and that the
 * pixel rows fit before the end of the stream. ReadDibPixels then builds 0xAARRGGBB values, and
 * only their red, green and blue are kept.
 */
#include "art/bmp_reader.h"

#include "art/dib_reader.h"
#include "art/little_endian.h"

namespace teklo::art {
namespace {

constexpr std::size_t kFileHeaderSize = 14;

}  // namespace

std::variant<RgbImage, std::string> ReadBmp(std::span<const std::uint8_t> stream) {
    const std::string invalid = kBitmapNotValid;
    // The stream must start with the two signature bytes 'B' 'M'.
    if (stream.size() < kFileHeaderSize || stream[0] != 'B' || stream[1] != 'M') {
        return invalid;
    }
    const std::uint32_t fileSize = Le32(stream, 2);
    const std::uint32_t bitsOffset = Le32(stream, 10);
    // The recorded file size may be left 0, but never more than the bytes.
    if (fileSize > stream.size()) {
        return invalid;
    }
    const auto layout = ReadDibLayout(stream.subspan(kFileHeaderSize));
    if (!layout) {
        return invalid;
    }
    const std::size_t paletteAt = kFileHeaderSize + layout->headerSize;
    const std::size_t paletteBytes = layout->paletteSize * 4;
    // The colour table must end at or before bitsOffset, and a gap between them is allowed. For a
    // 40-byte header with 256 entries, paletteAt is 54, paletteBytes is 1024, and bitsOffset must
    // be at least 1078. The offset is compared with the size first, so the subtraction cannot
    // wrap.
    if (bitsOffset < paletteAt + paletteBytes || bitsOffset > stream.size() ||
        stream.size() - bitsOffset < layout->PixelBytes()) {
        return invalid;
    }
    const auto pixels = ReadDibPixels(*layout, stream.subspan(paletteAt, paletteBytes),
                                      stream.subspan(bitsOffset, layout->PixelBytes()));
    if (!pixels) {
        return invalid;
    }
    RgbImage image;
    image.width = layout->width;
    image.height = layout->height;
    image.pixels.reserve(pixels->size());
    // Alpha, including a 32-bit file's fourth byte, is dropped here.
    for (const std::uint32_t argb : *pixels) {
        image.pixels.push_back({static_cast<std::uint8_t>(argb >> 16),
                                static_cast<std::uint8_t>(argb >> 8),
                                static_cast<std::uint8_t>(argb)});
    }
    return image;
}

}  // namespace teklo::art

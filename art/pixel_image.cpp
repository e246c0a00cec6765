/*
 * Reads and builds pixels in the PixelImage formats. ColorOfPixel turns a pixel's four bytes into
 * a colour according to the format. FormatForVisual maps a visual's channel masks and byte order
 * to one of the four 32-bit formats. WhiteImage makes a blank white image. PixelImage::At finds a
 * pixel's bytes from its row and column, then uses the palette or ColorOfPixel.
 */
#include "art/pixel_image.h"

#include <cstddef>

namespace teklo::art {

Rgb ColorOfPixel(PixelFormat format, const std::uint8_t* bytes) {
    switch (format) {
        case PixelFormat::Bgrx:
            // Bgrx stores blue at the lowest address, so red is byte 2.
            return {bytes[2], bytes[1], bytes[0]};
        case PixelFormat::Rgbx:
            return {bytes[0], bytes[1], bytes[2]};
        case PixelFormat::Xrgb:
            return {bytes[1], bytes[2], bytes[3]};
        case PixelFormat::Xbgr:
            return {bytes[3], bytes[2], bytes[1]};
        case PixelFormat::Indexed8:
            break;
    }
    // Indexed8 bytes need a palette, which this function lacks, so it gives a default Rgb.
    return {};
}

std::optional<PixelFormat> FormatForVisual(std::uint32_t redMask, std::uint32_t greenMask,
                                           std::uint32_t blueMask, bool mostSignificantFirst) {
    // Both accepted layouts keep green in the middle byte.
    if (greenMask != 0x00FF00) {
        return std::nullopt;
    }
    // A 32-bit value 0x00RRGGBB lies in memory as B, G, R, X from the lowest
    // address when the least significant byte comes first.
    if (redMask == 0xFF0000 && blueMask == 0x0000FF) {
        // MSBFirst stores the high byte first, giving X, R, G, B.
        return mostSignificantFirst ? PixelFormat::Xrgb : PixelFormat::Bgrx;
    }
    if (redMask == 0x0000FF && blueMask == 0xFF0000) {
        return mostSignificantFirst ? PixelFormat::Xbgr : PixelFormat::Rgbx;
    }
    return std::nullopt;
}

PixelImage WhiteImage(int width, int height, PixelFormat format) {
    PixelImage image;
    image.width = width;
    image.height = height;
    image.format = format;
    if (format == PixelFormat::Indexed8) {
        image.palette = {Rgb{255, 255, 255}};
        // One byte per pixel, every pixel index 0, the single white entry.
        image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    } else {
        // Setting every byte to 0xFF gives white channels and also the 0xFF pad byte the formats
        // require.
        image.pixels.assign(static_cast<std::size_t>(image.Stride()) * height, 0xFF);
    }
    return image;
}

Rgb PixelImage::At(int x, int y) const {
    const std::size_t offset = static_cast<std::size_t>(y) * Stride() +
                               static_cast<std::size_t>(x) * BytesPerPixel(format);
    if (format == PixelFormat::Indexed8) {
        const std::uint8_t index = pixels[offset];
        // An index past the end of the palette gives a default Rgb instead of reading beyond the
        // vector.
        return index < palette.size() ? palette[index] : Rgb{};
    }
    return ColorOfPixel(format, &pixels[offset]);
}

}  // namespace teklo::art

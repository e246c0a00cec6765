#include "art/pixel_image.h"

#include <cstddef>

namespace teklo::art {

Rgb ColorOfPixel(PixelFormat format, const std::uint8_t* bytes) {
    switch (format) {
        case PixelFormat::Bgrx:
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
    return {};
}

PixelImage WhiteImage(int width, int height, PixelFormat format) {
    PixelImage image;
    image.width = width;
    image.height = height;
    image.format = format;
    if (format == PixelFormat::Indexed8) {
        image.palette = {Rgb{255, 255, 255}};
        image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    } else {
        image.pixels.assign(static_cast<std::size_t>(image.Stride()) * height, 0xFF);
    }
    return image;
}

Rgb PixelImage::At(int x, int y) const {
    const std::size_t offset = static_cast<std::size_t>(y) * Stride() +
                               static_cast<std::size_t>(x) * BytesPerPixel(format);
    if (format == PixelFormat::Indexed8) {
        const std::uint8_t index = pixels[offset];
        return index < palette.size() ? palette[index] : Rgb{};
    }
    return ColorOfPixel(format, &pixels[offset]);
}

}  // namespace teklo::art

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "face/color.h"

namespace teklo::art {

// How the bytes of one pixel lie in memory. The four 32-bit orders name the
// bytes from the lowest address; X is a pad byte, always 0xFF so a surface
// that reads it as alpha sees an opaque pixel. An X11 TrueColor visual with
// red mask 0xFF0000 in LSBFirst image byte order wants Bgrx.
enum class PixelFormat : std::uint8_t { Bgrx, Rgbx, Xrgb, Xbgr, Indexed8 };

// The 32-bit format whose pixels a TrueColor visual with these channel
// masks reads, in an image of 32 bits per pixel and the given byte order
// (true for MSBFirst); nothing when the masks are not whole bytes.
std::optional<PixelFormat> FormatForVisual(std::uint32_t redMask, std::uint32_t greenMask,
                                           std::uint32_t blueMask, bool mostSignificantFirst);

constexpr int BytesPerPixel(PixelFormat format) {
    return format == PixelFormat::Indexed8 ? 1 : 4;
}

// A decoded picture: rows from the top, each `width * BytesPerPixel(format)`
// bytes with no padding between rows.
struct PixelImage {
    int width = 0;   // pixels
    int height = 0;  // pixels
    PixelFormat format = PixelFormat::Bgrx;
    std::vector<std::uint8_t> pixels;
    std::vector<Rgb> palette;  // Indexed8 only: the colour of each index

    int Stride() const { return width * BytesPerPixel(format); }
    // The colour of one pixel, whatever the format; for tests and the
    // drawing layer's slow paths.
    Rgb At(int x, int y) const;
};

// An image of the given size with every pixel white; Indexed8 gets a
// one-entry white palette.
PixelImage WhiteImage(int width, int height, PixelFormat format);

// The colour of the pixel with the given bytes in a 32-bit format.
Rgb ColorOfPixel(PixelFormat format, const std::uint8_t* bytes);

}  // namespace teklo::art

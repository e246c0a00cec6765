/*
 * Copies an icon image's straight ARGB pixels into a premultiplied buffer laid out with cairo's
 * row stride. It wraps that buffer in a cairo image surface without copying it and writes the
 * surface out as a PNG.
 */
#include "png_file.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace teklo::iconpng {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// cairo's ARGB32 pixels carry their colour multiplied by their alpha.
std::uint32_t Premultiplied(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    // Scales with rounding to nearest. For example, channel 200 at alpha 128 gives (25600 + 127) /
    // 255 = 100.
    const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scale((argb >> 16) & 0xFF) << 16 | scale((argb >> 8) & 0xFF) << 8 |
           scale(argb & 0xFF);
}

}  // namespace

void WritePng(const art::IconImage& image, const std::string& path) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.width);
    // The stride is in bytes and may pad each row beyond the image width, so rows are indexed by
    // stride / 4 words rather than by width.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stride / 4) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            pixels[static_cast<std::size_t>(y) * (stride / 4) + x] =
                Premultiplied(image.argb[static_cast<std::size_t>(y) * image.width + x]);
        }
    }
    // Declared after `pixels`, so the surface is destroyed before the buffer it draws from.
    const std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                            CAIRO_FORMAT_ARGB32, image.width, image.height,
                                            stride));
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace teklo::iconpng

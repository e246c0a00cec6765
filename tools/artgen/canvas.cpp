/*
 * Draws on a cairo ARGB32 image surface and reads it back either flattened onto white or as
 * straight-alpha RGBA. Small helpers cover colours given as 0xRRGGBB, gradient stops and rounded
 * rectangles, and a linear congruential generator gives repeatable random numbers.
 */
#include "canvas.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace teklo::artgen {

Canvas::Canvas(int width, int height)
    : m_width(width),
      m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface.get())) {
    // cairo_create on a surface that failed to create returns a context in an error state, so this
    // one check covers both.
    if (cairo_status(m_cr.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a cairo surface");
    }
    cairo_set_antialias(m_cr.get(), CAIRO_ANTIALIAS_GRAY);
}

namespace {

std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride can exceed width * 4, so rows are located by stride, not by width.
    const int stride = cairo_image_surface_get_stride(surface);
    return *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride +
                                                   x * 4);
}

// Hands each premultiplied pixel of the surface, rows from the top, to
// `take` as its alpha and its red, green and blue.
template <typename Take>
void ForEachPixel(cairo_surface_t* surface, int width, int height, Take take) {
    // Flushing first makes pending drawing land in the data before it is read directly.
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = PixelAt(surface, x, y);
            take(p >> 24, std::array<unsigned, 3>{(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
        }
    }
}

}  // namespace

RgbImage Canvas::ToRgbOnWhite() const {
    RgbImage image{m_width, m_height, {}};
    image.rgb.reserve(static_cast<std::size_t>(m_width) * m_height * 3);
    ForEachPixel(m_surface.get(), m_width, m_height, [&](unsigned a, std::array<unsigned, 3> rgb) {
        // Premultiplied: colour over white is c + (255 - a).
        for (unsigned c : rgb) {
            // For a = 128 and c = 64 this gives 64 + 127 = 191; min keeps the sum from passing
            // 255.
            image.rgb.push_back(static_cast<std::uint8_t>(std::min(255u, c + 255 - a)));
        }
    });
    return image;
}

RgbaImage Canvas::ToRgba() const {
    RgbaImage image{m_width, m_height, {}};
    image.rgba.reserve(static_cast<std::size_t>(m_width) * m_height * 4);
    ForEachPixel(m_surface.get(), m_width, m_height, [&](unsigned a, std::array<unsigned, 3> rgb) {
        for (unsigned c : rgb) {
            image.rgba.push_back(
                a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)));
        }
        image.rgba.push_back(static_cast<std::uint8_t>(a));
    });
    return image;
}

void SetColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

void AddStop(cairo_pattern_t* pattern, double offset, std::uint32_t rgb, double alpha) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((rgb >> 16) & 0xFF) / 255.0,
                                      ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    // Four quarter arcs, clockwise from the top-right corner; the new sub-path keeps a line from
    // joining the shape to any earlier current point.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

std::uint32_t Lcg::Next() {
    m_state = m_state * 1664525u + 1013904223u;
    // The state wraps modulo 2^32, and only its top 24 bits are returned, so Next lies in 0 to
    // 16777215.
    return m_state >> 8;
}

double Lcg::Unit() {
    // Dividing by 2^24 puts the result in [0, 1), never reaching 1.
    return static_cast<double>(Next()) / 16777216.0;
}

}  // namespace teklo::artgen

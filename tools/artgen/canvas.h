#pragma once

#include <cairo.h>

#include <cstdint>

#include "cairo_handles.h"
#include "image.h"

namespace teklo::artgen {

// A cairo drawing surface of one picture, transparent at first.
class Canvas {
  public:
    Canvas(int width, int height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr.get(); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The picture laid over white, as a JPEG or BMP stores it.
    RgbImage ToRgbOnWhite() const;
    // The picture with its coverage as straight alpha, for the icon.
    RgbaImage ToRgba() const;

  private:
    int m_width;
    int m_height;
    // Declared surface first, so the context drawing on it is released first.
    CairoSurface m_surface;
    CairoContext m_cr;
};

// Colour from 0xRRGGBB, with an optional alpha.
void SetColor(cairo_t* cr, std::uint32_t rgb, double alpha = 1.0);
void AddStop(cairo_pattern_t* pattern, double offset, std::uint32_t rgb, double alpha = 1.0);
// A closed rounded-rectangle path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A small deterministic pseudo-random generator, the same on every machine.
class Lcg {
  public:
    explicit Lcg(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next();
    // Uniform in [0, 1).
    double Unit();

  private:
    std::uint32_t m_state;
};

}  // namespace teklo::artgen

// The application icon: a round clock seen from the front, a silver rim, a
// pale blue-white face, twelve hour marks and two dark hands at 12 and 3.
// Drawn once per size so the small sizes stay crisp; the scalable icon is
// the same drawing at 48 pixels, the size at which no stroke is held at its
// minimum, so it scales to every size in proportion.
#include <cairo-svg.h>

#include <cmath>
#include <stdexcept>

#include "cairo_handles.h"
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {

namespace {

void DrawIcon(cairo_t* cr, double s) {
    const double c = s / 2;
    const double outer = s / 2 - 0.25;
    const double rim = std::max(2.0, s * 0.09);
    const double face = outer - rim;

    // Silver rim with a dark edge.
    cairo_arc(cr, c, c, outer, 0, 2 * M_PI);
    SetColor(cr, 0x4A4F57);
    cairo_fill(cr);
    cairo_arc(cr, c, c, outer - std::max(0.8, s / 48), 0, 2 * M_PI);
    const CairoPattern silver(cairo_pattern_create_linear(0, 0, s, s));
    AddStop(silver.get(), 0, 0xFFFFFF);
    AddStop(silver.get(), 0.5, 0xC4C8CE);
    AddStop(silver.get(), 1, 0x868B93);
    cairo_set_source(cr, silver.get());
    cairo_fill(cr);
    // Face.
    cairo_arc(cr, c, c, face, 0, 2 * M_PI);
    const CairoPattern dial(
        cairo_pattern_create_radial(c - face * 0.3, c - face * 0.35, 1, c, c, face));
    AddStop(dial.get(), 0, 0xFFFFFF);
    AddStop(dial.get(), 1, 0xD6E4F6);
    cairo_set_source(cr, dial.get());
    cairo_fill(cr);
    cairo_arc(cr, c, c, face, 0, 2 * M_PI);
    cairo_set_line_width(cr, std::max(0.7, s / 64));
    SetColor(cr, 0x7A8594);
    cairo_stroke(cr);

    // Hour marks: longer at 12, 3, 6 and 9.
    SetColor(cr, 0x1E2630);
    for (int h = 0; h < 12; ++h) {
        const double a = h * M_PI / 6;
        const bool major = h % 3 == 0;
        const double length = major ? face * 0.24 : face * 0.14;
        const double from = face * 0.9 - length;
        cairo_move_to(cr, c + from * std::sin(a), c - from * std::cos(a));
        cairo_line_to(cr, c + face * 0.9 * std::sin(a), c - face * 0.9 * std::cos(a));
        cairo_set_line_width(cr, major ? std::max(1.3, s / 22) : std::max(1.0, s / 36));
        cairo_stroke(cr);
    }
    // Hands: the minute hand at 12, the hour hand at 3.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c, c - face * 0.74);
    cairo_set_line_width(cr, std::max(1.4, s / 22));
    cairo_stroke(cr);
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + face * 0.5, c);
    cairo_set_line_width(cr, std::max(1.8, s / 16));
    cairo_stroke(cr);
    cairo_arc(cr, c, c, std::max(1.2, s / 24), 0, 2 * M_PI);
    SetColor(cr, 0xC0282C);
    cairo_fill(cr);
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

RgbaImage RenderIcon(int size) {
    Canvas canvas(size, size);
    DrawIcon(canvas.cr(), size);
    return canvas.ToRgba();
}

std::string RenderIconSvg() {
    std::string svg;
    {
        const CairoSurface surface(cairo_svg_surface_create_for_stream(
            AppendToString, &svg, kScalableIconSize, kScalableIconSize));
        cairo_svg_surface_restrict_to_version(surface.get(), CAIRO_SVG_VERSION_1_1);
        cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
        const CairoContext cr(cairo_create(surface.get()));
        DrawIcon(cr.get(), kScalableIconSize);
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error("cannot write the scalable icon");
        }
    }
    return svg;
}

}  // namespace teklo::artgen

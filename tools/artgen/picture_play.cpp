// Picture 7: a round blue ring with a large green play triangle, its tip at
// the right edge (green area rows 19 to 105, columns 39 to 127), on white.
// Skin 7's yellow text stands on the green and the deep blue in the ring.
#include <cmath>

#include "cairo_handles.h"
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {

void DrawPlayPicture(cairo_t* cr, const ArtContext&) {
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);
    constexpr double cx = 64, cy = 64;

    // The ring: bright blue, lit from above.
    cairo_arc(cr, cx, cy, 62, 0, 2 * M_PI);
    const CairoPattern ring(cairo_pattern_create_linear(0, 2, 0, 126));
    AddStop(ring.get(), 0, 0x5AA8FF);
    AddStop(ring.get(), 0.5, 0x1A66D8);
    AddStop(ring.get(), 1, 0x0B3E99);
    cairo_set_source(cr, ring.get());
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 61.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1);
    SetColor(cr, 0x0A2F73);
    cairo_stroke(cr);
    // A glossy highlight along the ring's upper part.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, 60, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy - 30);
    cairo_scale(cr, 52, 30);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    const CairoPattern gloss(cairo_pattern_create_linear(0, 0, 0, 40));
    AddStop(gloss.get(), 0, 0xFFFFFF, 0.55);
    AddStop(gloss.get(), 1, 0xFFFFFF, 0.0);
    cairo_set_source(cr, gloss.get());
    cairo_fill(cr);
    cairo_restore(cr);
    // The deep blue inside the ring.
    cairo_arc(cr, cx, cy, 50, 0, 2 * M_PI);
    const CairoPattern inner(cairo_pattern_create_radial(cx - 12, cy - 16, 4, cx, cy, 50));
    AddStop(inner.get(), 0, 0x1F4FA8);
    AddStop(inner.get(), 1, 0x0A1F57);
    cairo_set_source(cr, inner.get());
    cairo_fill(cr);

    // The play triangle.
    cairo_move_to(cr, 39, 19);
    cairo_line_to(cr, 128, 62.5);
    cairo_line_to(cr, 39, 106);
    cairo_close_path(cr);
    const CairoPattern green(cairo_pattern_create_linear(0, 19, 0, 106));
    AddStop(green.get(), 0, 0x3CC23C);
    AddStop(green.get(), 0.35, 0x169A24);
    AddStop(green.get(), 0.65, 0x0B861B);
    AddStop(green.get(), 1, 0x056012);
    cairo_set_source(cr, green.get());
    cairo_fill(cr);
    // A glint along its upper edge.
    cairo_move_to(cr, 42, 24);
    cairo_line_to(cr, 100, 52);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, 0x9CF09C, 0.8);
    cairo_stroke(cr);
}

}  // namespace teklo::artgen

// Picture 8: a plain brushed-silver plate with a thin grey outline and a
// darker grey sheen across its middle (rows 46 to 86, darkest at 64 to 68)
// on which skin 8's maroon text stands.
#include <cmath>

#include "cairo_handles.h"
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {

void DrawPlatePicture(cairo_t* cr, const ArtContext&) {
    SetColor(cr, 0xD2D5D9);
    cairo_paint(cr);
    // Brushing: horizontal streaks of varying length and brightness.
    Lcg random(8);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 420; ++i) {
        const double y = 0.5 + static_cast<int>(random.Unit() * 128);
        const double x = random.Unit() * 150 - 20;
        const double length = 20 + random.Unit() * 60;
        const bool light = random.Unit() < 0.5;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + length, y);
        SetColor(cr, light ? 0xFFFFFF : 0x8A9098, 0.10 + random.Unit() * 0.12);
        cairo_stroke(cr);
    }
    // Lighting: bright at the top, a second light near the bottom.
    const CairoPattern light(cairo_pattern_create_linear(0, 0, 0, 128));
    AddStop(light.get(), 0, 0xFFFFFF, 0.45);
    AddStop(light.get(), 0.3, 0xFFFFFF, 0.0);
    AddStop(light.get(), 0.75, 0xFFFFFF, 0.0);
    AddStop(light.get(), 1, 0xFFFFFF, 0.25);
    cairo_set_source(cr, light.get());
    cairo_paint(cr);
    // The sheen: darker grey from row 46 to 86, darkest at rows 64 to 68.
    const CairoPattern sheen(cairo_pattern_create_linear(0, 46, 0, 87));
    AddStop(sheen.get(), 0, 0x3C4148, 0.0);
    AddStop(sheen.get(), 18.0 / 41, 0x3C4148, 0.30);
    AddStop(sheen.get(), 23.0 / 41, 0x3C4148, 0.30);
    AddStop(sheen.get(), 1, 0x3C4148, 0.0);
    cairo_set_source(cr, sheen.get());
    cairo_paint(cr);
    // Bevel and the thin grey outline.
    cairo_set_line_width(cr, 1);
    SetColor(cr, 0xFFFFFF, 0.8);
    cairo_move_to(cr, 1.5, 126.5);
    cairo_line_to(cr, 1.5, 1.5);
    cairo_line_to(cr, 126.5, 1.5);
    cairo_stroke(cr);
    SetColor(cr, 0x9A9FA6, 0.8);
    cairo_move_to(cr, 1.5, 126.5);
    cairo_line_to(cr, 126.5, 126.5);
    cairo_line_to(cr, 126.5, 1.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0.5, 0.5, 127, 127);
    SetColor(cr, 0x7E838A);
    cairo_stroke(cr);
}

}  // namespace teklo::artgen

// Picture 9: a grey device face: a white screen framed in black (white rows
// 10 to 79, columns 13 to 113) above a grey lower part with its buttons.
// Skin 9's dark text stands on the screen.
#include <cmath>

#include "cairo_handles.h"
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {
namespace {

void Button(cairo_t* cr, double cx, double cy, double r, std::uint32_t light, std::uint32_t dark) {
    cairo_arc(cr, cx, cy, r + 1.2, 0, 2 * M_PI);
    SetColor(cr, 0x5E636A);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    const CairoPattern p(cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r));
    AddStop(p.get(), 0, light);
    AddStop(p.get(), 1, dark);
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
}

}  // namespace

void DrawDevicePicture(cairo_t* cr, const ArtContext&) {
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);
    // The grey body.
    RoundedRect(cr, 0.5, 0.5, 127, 127, 10);
    const CairoPattern body(cairo_pattern_create_linear(0, 0, 128, 128));
    AddStop(body.get(), 0, 0xC7CACF);
    AddStop(body.get(), 1, 0x8A8E95);
    cairo_set_source(cr, body.get());
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColor(cr, 0x5A5E64);
    cairo_stroke(cr);
    RoundedRect(cr, 2, 2, 124, 124, 8.5);
    SetColor(cr, 0xFFFFFF, 0.5);
    cairo_stroke(cr);

    // The screen: black frame, white glass.
    RoundedRect(cr, 8, 5, 111, 80, 5);
    SetColor(cr, 0x101214);
    cairo_fill(cr);
    cairo_rectangle(cr, 13, 10, 101, 70);
    SetColor(cr, 0xFFFFFF);
    cairo_fill(cr);

    // The lower part: a round navigation key between two buttons, a speaker.
    Button(cr, 64, 104, 11, 0xE9EBEE, 0x9EA3AA);
    Button(cr, 64, 104, 4.5, 0xB9BDC3, 0xDDE0E4);
    Button(cr, 27, 100, 6, 0xE9EBEE, 0x9EA3AA);
    Button(cr, 101, 100, 6, 0xE9EBEE, 0x9EA3AA);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.6);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 20 + i * 4.5, 114);
        cairo_line_to(cr, 20 + i * 4.5, 120);
        cairo_move_to(cr, 94 + i * 4.5, 114);
        cairo_line_to(cr, 94 + i * 4.5, 120);
    }
    SetColor(cr, 0x5E636A);
    cairo_stroke(cr);
}

}  // namespace teklo::artgen

// Picture 5: a drive case on white, 125 x 128: a translucent blue top (rows
// 2 to 67) over the platter and head arm, above a white-silver front (rows
// 69 to 121) with a small green lamp at its bottom right. Skin 5's green
// text stands on the front.
#include <cmath>

#include "cairo_handles.h"
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {

void DrawDrivePicture(cairo_t* cr, const ArtContext&) {
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);

    // Inside the top, seen through the blue: the platter and the head arm.
    cairo_save(cr);
    RoundedRect(cr, 3, 2, 119, 66, 8);
    cairo_clip(cr);
    SetColor(cr, 0xDDE6F2);
    cairo_paint(cr);
    cairo_arc(cr, 50, 36, 29, 0, 2 * M_PI);
    const CairoPattern platter(cairo_pattern_create_radial(40, 26, 2, 50, 36, 29));
    AddStop(platter.get(), 0, 0xFFFFFF);
    AddStop(platter.get(), 0.55, 0xD5DBE3);
    AddStop(platter.get(), 1, 0x98A2B0);
    cairo_set_source(cr, platter.get());
    cairo_fill(cr);
    // Tracks on the platter and a light streak across it.
    cairo_set_line_width(cr, 0.6);
    for (double r = 10; r < 28; r += 4.5) {
        cairo_arc(cr, 50, 36, r, 0, 2 * M_PI);
        SetColor(cr, 0x7F8A98, 0.45);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 30, 18);
    cairo_line_to(cr, 70, 54);
    cairo_set_line_width(cr, 3);
    SetColor(cr, 0xFFFFFF, 0.45);
    cairo_stroke(cr);
    cairo_arc(cr, 50, 36, 6, 0, 2 * M_PI);
    SetColor(cr, 0x6F7986);
    cairo_fill(cr);
    cairo_arc(cr, 50, 36, 2.2, 0, 2 * M_PI);
    SetColor(cr, 0xD9DEE4);
    cairo_fill(cr);
    // The head arm from its pivot at the lower right to the head over a track.
    cairo_move_to(cr, 104, 55);
    cairo_line_to(cr, 66, 24);
    cairo_set_line_width(cr, 4.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, 0x56606C);
    cairo_stroke(cr);
    cairo_move_to(cr, 104, 55);
    cairo_line_to(cr, 66, 24);
    cairo_set_line_width(cr, 1.2);
    SetColor(cr, 0xB8C0CA);
    cairo_stroke(cr);
    cairo_rectangle(cr, 61.5, 19.5, 6, 6);
    SetColor(cr, 0x3A424C);
    cairo_fill(cr);
    cairo_arc(cr, 104, 55, 7, 0, 2 * M_PI);
    SetColor(cr, 0x48505A);
    cairo_fill(cr);
    cairo_arc(cr, 104, 55, 3, 0, 2 * M_PI);
    SetColor(cr, 0x9AA3AE);
    cairo_fill(cr);
    // The translucent blue cover itself, with a gloss at its top.
    SetColor(cr, 0x1E6FE0, 0.55);
    cairo_paint(cr);
    const CairoPattern gloss(cairo_pattern_create_linear(0, 2, 0, 30));
    AddStop(gloss.get(), 0, 0xFFFFFF, 0.55);
    AddStop(gloss.get(), 1, 0xFFFFFF, 0.0);
    cairo_set_source(cr, gloss.get());
    cairo_paint(cr);
    cairo_restore(cr);
    RoundedRect(cr, 3.5, 2.5, 118, 65, 8);
    cairo_set_line_width(cr, 1);
    SetColor(cr, 0x1B4C9A);
    cairo_stroke(cr);

    // The front: white silver, a light bevel and a thin grey edge.
    RoundedRect(cr, 3.5, 69.5, 118, 52, 6);
    const CairoPattern front(cairo_pattern_create_linear(0, 69, 0, 122));
    AddStop(front.get(), 0, 0xFFFFFF);
    AddStop(front.get(), 0.7, 0xF1F3F6);
    AddStop(front.get(), 1, 0xDCE0E6);
    cairo_set_source(cr, front.get());
    cairo_fill_preserve(cr);
    SetColor(cr, 0x9CA4AE);
    cairo_stroke(cr);
    // Screws in the front's top corners, vents below the text, the lamp.
    for (double x : {9.5, 115.5}) {
        cairo_arc(cr, x, 75.5, 2, 0, 2 * M_PI);
        SetColor(cr, 0xC4CAD2);
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        RoundedRect(cr, 12 + i * 7, 108, 4, 9, 1.5);
    }
    SetColor(cr, 0xC3C9D1);
    cairo_fill(cr);
    cairo_arc(cr, 110, 112.5, 5, 0, 2 * M_PI);
    const CairoPattern glow(cairo_pattern_create_radial(110, 112.5, 1, 110, 112.5, 5));
    AddStop(glow.get(), 0, 0x7CFF7C, 0.9);
    AddStop(glow.get(), 1, 0x7CFF7C, 0.0);
    cairo_set_source(cr, glow.get());
    cairo_fill(cr);
    cairo_arc(cr, 110, 112.5, 2.6, 0, 2 * M_PI);
    SetColor(cr, 0x19C419);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, 0x0E7A0E);
    cairo_stroke(cr);
}

}  // namespace teklo::artgen

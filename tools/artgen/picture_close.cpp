// The close picture, 16 x 16: a blue-grey square with rounded corners and a
// darker rim, a white diagonal cross in its middle.
#include "cairo_handles.h"
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {

void DrawClosePicture(cairo_t* cr, const ArtContext&) {
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);
    RoundedRect(cr, 0, 0, 16, 16, 3.5);
    SetColor(cr, 0x34495F);
    cairo_fill(cr);
    RoundedRect(cr, 1.2, 1.2, 13.6, 13.6, 2.5);
    const CairoPattern face(cairo_pattern_create_linear(0, 1, 0, 15));
    AddStop(face.get(), 0, 0x9AB0C8);
    AddStop(face.get(), 1, 0x5E7892);
    cairo_set_source(cr, face.get());
    cairo_fill(cr);
    cairo_move_to(cr, 4.5, 4.5);
    cairo_line_to(cr, 11.5, 11.5);
    cairo_move_to(cr, 11.5, 4.5);
    cairo_line_to(cr, 4.5, 11.5);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, 0xFFFFFF);
    cairo_stroke(cr);
}

}  // namespace teklo::artgen

// Picture 2: a thought bubble on white, 128 x 119: a rounded rectangle with
// a black outline 5 pixels thick around a white interior (rows 5 to 80,
// columns 5 to 121), two smaller black-outlined ellipses below it, towards
// the left. Skin 2's dark time text stands in the interior.
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {
namespace {

constexpr double kOutline = 5;

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_new_sub_path(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void Puff(cairo_t* cr, double cx, double cy, double rx, double ry, double line) {
    Ellipse(cr, cx, cy, rx, ry);
    SetColor(cr, 0x000000);
    cairo_fill(cr);
    Ellipse(cr, cx, cy, rx - line, ry - line);
    SetColor(cr, 0xFFFFFF);
    cairo_fill(cr);
}

}  // namespace

void DrawBubblePicture(cairo_t* cr, const ArtContext&) {
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);
    // A soft shadow below and to the right of the bubble and its puffs.
    cairo_save(cr);
    cairo_translate(cr, 1.5, 2);
    RoundedRect(cr, 0, 0, 127, 86, 22);
    Ellipse(cr, 34, 97.5, 13, 8.5);
    Ellipse(cr, 15, 108.5, 7.5, 5);
    SetColor(cr, 0x9AA4B0, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    // The bubble: outline as the outer shape, the interior cut in white.
    RoundedRect(cr, 0, 0, 127, 86, 22);
    SetColor(cr, 0x000000);
    cairo_fill(cr);
    RoundedRect(cr, kOutline, kOutline, 127 - 2 * kOutline, 86 - 2 * kOutline, 22 - kOutline);
    SetColor(cr, 0xFFFFFF);
    cairo_fill(cr);
    // The trail of thought: two puffs, smaller towards the thinker.
    Puff(cr, 34, 97.5, 13, 8.5, 4);
    Puff(cr, 15, 108.5, 7.5, 5, 3);
}

}  // namespace teklo::artgen

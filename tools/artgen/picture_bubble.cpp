// Picture 2: a thought bubble on white, 128 x 119: a rounded rectangle as
// wide as the picture, drawn with a brush line that is thick at the bottom
// and left (5 and 4 pixels) and thins to 1 pixel at the right edge, around
// a white interior (rows 4 to 80, columns 4 to 126); two smaller
// black-outlined ellipses below it, towards the left, inked the same way.
// Skin 2's dark time text stands in the interior and ends at column 126,
// so the thin right line is what leaves it room.
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {
namespace {

// The bubble's outer edge and its interior; the interior's offsets from
// the outer edge are the line's thickness on each side.
constexpr double kOuterWidth = 128;
constexpr double kOuterHeight = 86;
constexpr double kOuterRadius = 16;
constexpr double kLineLeft = 4;
constexpr double kLineTop = 3.5;
constexpr double kLineRight = 1;
constexpr double kLineBottom = 5;

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_new_sub_path(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// A black ellipse with a white one cut in it, the white moved up and to the
// right so the line is thicker at the bottom left, like the bubble's.
void Puff(cairo_t* cr, double cx, double cy, double rx, double ry, double line) {
    Ellipse(cr, cx, cy, rx, ry);
    SetColor(cr, 0x000000);
    cairo_fill(cr);
    Ellipse(cr, cx + line * 0.3, cy - line * 0.3, rx - line, ry - line);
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
    RoundedRect(cr, 0, 0, kOuterWidth, kOuterHeight, kOuterRadius);
    Ellipse(cr, 34, 97.5, 13, 8.5);
    Ellipse(cr, 15, 108.5, 7.5, 5);
    SetColor(cr, 0x9AA4B0, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    // The bubble: the outer shape in black, the interior cut in white.
    RoundedRect(cr, 0, 0, kOuterWidth, kOuterHeight, kOuterRadius);
    SetColor(cr, 0x000000);
    cairo_fill(cr);
    RoundedRect(cr, kLineLeft, kLineTop, kOuterWidth - kLineLeft - kLineRight,
                kOuterHeight - kLineTop - kLineBottom, kOuterRadius - kLineTop);
    SetColor(cr, 0xFFFFFF);
    cairo_fill(cr);
    // The trail of thought: two puffs, smaller towards the thinker.
    Puff(cr, 34, 97.5, 13, 8.5, 4);
    Puff(cr, 15, 108.5, 7.5, 5, 3);
}

}  // namespace teklo::artgen

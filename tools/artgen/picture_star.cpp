// Picture 10: a black ten-pointed star on white, one point straight up and
// the points 36 degrees apart, centred on the picture. Its body is wide
// enough that skin 10's lime text lies wholly on black.
#include <cmath>

#include "cairo_handles.h"
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {
namespace {

constexpr double kCentre = 64;
constexpr double kOuter = 63;    // tip radius
constexpr double kInner = 45.5;  // radius of the notches between the points

void StarPath(cairo_t* cr, double outer, double inner) {
    for (int i = 0; i < 20; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 10;  // tip at 0, 36, 72 ... degrees from up
        const double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, kCentre + r * std::cos(a), kCentre + r * std::sin(a));
    }
    cairo_close_path(cr);
}

}  // namespace

void DrawStarPicture(cairo_t* cr, const ArtContext&) {
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);
    StarPath(cr, kOuter, kInner);
    SetColor(cr, 0x000000);
    cairo_fill(cr);
    // Faceted like a cut star: the lit half of each point a near-black grey,
    // dark enough that lime text still reads on every facet.
    for (int i = 0; i < 10; ++i) {
        const double tip = -M_PI / 2 + i * M_PI / 5;
        const double notch = tip - M_PI / 10;
        cairo_move_to(cr, kCentre, kCentre);
        cairo_line_to(cr, kCentre + kInner * std::cos(notch), kCentre + kInner * std::sin(notch));
        cairo_line_to(cr, kCentre + kOuter * std::cos(tip), kCentre + kOuter * std::sin(tip));
        cairo_close_path(cr);
        SetColor(cr, 0x1C1D21);
        cairo_fill(cr);
    }
    // A soft glint on the upper points.
    const CairoPattern glint(cairo_pattern_create_radial(50, 34, 2, 50, 34, 40));
    AddStop(glint.get(), 0, 0x5A606A, 0.25);
    AddStop(glint.get(), 1, 0x5A606A, 0.0);
    StarPath(cr, kOuter, kInner);
    cairo_set_source(cr, glint.get());
    cairo_fill(cr);
}

}  // namespace teklo::artgen

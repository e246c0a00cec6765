// The menu picture, 32 x 32 BMP: a dark navy round badge with a white
// megaphone pointing up and to the right and three sound arcs, on white.
// Pure white (255, 255, 255) is the transparent colour when the menu draws
// it, so the megaphone is a white just short of it and only the corners,
// the right column, the bottom row and a few glints are pure white (225
// pixels in all). Every stroke is at least two
// pixels wide so that the menu's halving, which keeps one pixel of each
// pair, still shows it.
#include <cmath>

#include "cairo_handles.h"
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {
namespace {

constexpr double kCentre = 15.5;
constexpr double kRadius = 15.6;
constexpr std::uint32_t kMegaphone = 0xF2F4F8;
// The glint pixels on the badge's upper left rim, left pure white.
constexpr int kGlints[][2] = {{4, 10}, {4, 9}, {5, 8}, {5, 7},  {6, 6},
                              {7, 5},  {8, 5}, {9, 4}, {10, 4}, {11, 4}};

}  // namespace

RgbImage RenderMenuPicture() {
    Canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);
    // The badge fills columns and rows 0 to 30; column and row 31 stay white.
    cairo_rectangle(cr, 0, 0, 31, 31);
    cairo_clip(cr);
    cairo_arc(cr, kCentre, kCentre, kRadius, 0, 2 * M_PI);
    const CairoPattern badge(cairo_pattern_create_radial(11, 9, 2, kCentre, kCentre, kRadius));
    AddStop(badge.get(), 0, 0x2A4C9A);
    AddStop(badge.get(), 1, 0x0A1A48);
    cairo_set_source(cr, badge.get());
    cairo_fill(cr);
    cairo_reset_clip(cr);

    // The megaphone, drawn along +x and turned to point up and to the right.
    cairo_save(cr);
    cairo_translate(cr, 12.5, 19);
    cairo_rotate(cr, -M_PI / 4);
    SetColor(cr, kMegaphone);
    // Mouthpiece, cone and the bell's rim.
    RoundedRect(cr, -8.5, -2.2, 4, 4.4, 1);
    cairo_fill(cr);
    cairo_move_to(cr, -5, -2.6);
    cairo_line_to(cr, 4.5, -7.5);
    cairo_line_to(cr, 4.5, 7.5);
    cairo_line_to(cr, -5, 2.6);
    cairo_close_path(cr);
    cairo_fill(cr);
    RoundedRect(cr, 4, -8, 2.6, 16, 1);
    cairo_fill(cr);
    // The handle under the cone.
    cairo_move_to(cr, -1.5, 3);
    cairo_line_to(cr, -2.5, 7.5);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Three sound arcs in front of the bell.
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        const double span = 0.62 - i * 0.08;
        cairo_arc(cr, 4, 0, 6.3 + i * 4, -span, span);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    RgbImage image = canvas.ToRgbOnWhite();
    for (const auto& glint : kGlints) {
        auto* p = &image.rgb[(static_cast<std::size_t>(glint[1]) * 32 + glint[0]) * 3];
        p[0] = p[1] = p[2] = 255;
    }
    return image;
}

}  // namespace teklo::artgen

// The menu picture, 32 x 32 BMP: a dark navy round badge with a white
// megaphone pointing up and to the right and three sound arcs, on white.
// Pure white (255, 255, 255) is the transparent colour when the menu draws
// it, so the megaphone is a white just short of it and only the corners,
// the right column, the bottom row and a few glints are pure white.
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {
namespace {

constexpr double kCentre = 15.5;
constexpr double kRadius = 15.5;
constexpr std::uint32_t kMegaphone = 0xF2F4F8;
// The glint pixels on the badge's upper left rim, left pure white.
constexpr int kGlints[][2] = {{7, 5}, {6, 6}, {5, 7}, {8, 4}, {4, 8}, {9, 4}};

}  // namespace

RgbImage RenderMenuPicture() {
    Canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);
    cairo_arc(cr, kCentre, kCentre, kRadius, 0, 2 * M_PI);
    cairo_pattern_t* badge = cairo_pattern_create_radial(11, 9, 2, kCentre, kCentre, kRadius);
    AddStop(badge, 0, 0x2A4C9A);
    AddStop(badge, 1, 0x0A1A48);
    cairo_set_source(cr, badge);
    cairo_pattern_destroy(badge);
    cairo_fill(cr);

    // The megaphone, drawn along +x and turned to point up and to the right.
    cairo_save(cr);
    cairo_translate(cr, 14, 18);
    cairo_rotate(cr, -M_PI / 4);
    SetColor(cr, kMegaphone);
    // Mouthpiece, cone and bell.
    cairo_rectangle(cr, -9, -2, 4, 4);
    cairo_fill(cr);
    cairo_move_to(cr, -5, -2.5);
    cairo_line_to(cr, 4, -7);
    cairo_line_to(cr, 4, 7);
    cairo_line_to(cr, -5, 2.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, 4, -7.5, 2, 15);
    cairo_fill(cr);
    // Handle below the cone.
    cairo_move_to(cr, -2, 3);
    cairo_line_to(cr, -2.5, 7.5);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // Three sound arcs in front of the bell.
    cairo_set_line_width(cr, 1.6);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, 4, 0, 4.5 + i * 3.2, -0.55, 0.55);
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

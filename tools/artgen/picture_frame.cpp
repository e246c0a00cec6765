// Picture 1: a silver frame with a thin dark outline, a solid black band
// across rows 28 to 64 and columns 5 to 122 (skin 1's white time text lies
// in it) and the caption "Бистрий" in black below (rows 85 to 105).
#include <algorithm>
#include <cmath>

#include "cairo_handles.h"
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {
namespace {

constexpr double kBandLeft = 5, kBandTop = 28, kBandRight = 123, kBandBottom = 65;
constexpr double kCaptionLeft = 15, kCaptionTop = 85, kCaptionRight = 111, kCaptionBottom = 106;

void Silver(cairo_t* cr, double x0, double y0, double x1, double y1) {
    const CairoPattern p(cairo_pattern_create_linear(x0, y0, x1, y1));
    AddStop(p.get(), 0.0, 0xF4F5F7);
    AddStop(p.get(), 0.35, 0xD3D6DB);
    AddStop(p.get(), 0.55, 0xE6E8EB);
    AddStop(p.get(), 1.0, 0xA4A8AF);
    cairo_set_source(cr, p.get());
}

void Screw(cairo_t* cr, double cx, double cy) {
    cairo_arc(cr, cx, cy, 2.6, 0, 2 * M_PI);
    const CairoPattern p(cairo_pattern_create_linear(cx - 3, cy - 3, cx + 3, cy + 3));
    AddStop(p.get(), 0, 0xFFFFFF);
    AddStop(p.get(), 1, 0x8A8F97);
    cairo_set_source(cr, p.get());
    cairo_fill_preserve(cr);
    SetColor(cr, 0x5B6068);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 1.6, cy + 1.6);
    cairo_line_to(cr, cx + 1.6, cy - 1.6);
    cairo_stroke(cr);
}

}  // namespace

void DrawFramePicture(cairo_t* cr, const ArtContext& context) {
    // The frame: five pixels of silver moulding, lit from the top left, its
    // sides meeting in mitred corners.
    Silver(cr, 0, 0, 128, 128);
    cairo_paint(cr);
    struct Side {
        double points[4][2];
        std::uint32_t shade;
        double alpha;
    };
    const Side sides[] = {
        {{{0, 0}, {128, 0}, {123, 5}, {5, 5}}, 0xFFFFFF, 0.55},          // top, in the light
        {{{0, 0}, {5, 5}, {5, 123}, {0, 128}}, 0xFFFFFF, 0.30},          // left
        {{{128, 0}, {128, 128}, {123, 123}, {123, 5}}, 0x5A6068, 0.30},  // right, in shade
        {{{0, 128}, {5, 123}, {123, 123}, {128, 128}}, 0x5A6068, 0.45},  // bottom
    };
    for (const Side& side : sides) {
        cairo_move_to(cr, side.points[0][0], side.points[0][1]);
        for (int i = 1; i < 4; ++i) {
            cairo_line_to(cr, side.points[i][0], side.points[i][1]);
        }
        cairo_close_path(cr);
        SetColor(cr, side.shade, side.alpha);
        cairo_fill(cr);
    }
    // The inner field, a shade flatter than the frame, behind a bevel.
    cairo_rectangle(cr, 5, 5, 118, 118);
    Silver(cr, 0, 128, 128, 0);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    SetColor(cr, 0xFFFFFF, 0.9);
    cairo_move_to(cr, 5.5, 122.5);
    cairo_line_to(cr, 122.5, 122.5);
    cairo_line_to(cr, 122.5, 5.5);
    cairo_stroke(cr);
    SetColor(cr, 0x6D727A, 0.9);
    cairo_move_to(cr, 5.5, 122.5);
    cairo_line_to(cr, 5.5, 5.5);
    cairo_line_to(cr, 122.5, 5.5);
    cairo_stroke(cr);
    // The mitres.
    SetColor(cr, 0x80858D, 0.6);
    cairo_set_line_width(cr, 0.8);
    for (const auto& corner : {std::pair{0.0, 0.0}, {128.0, 0.0}, {0.0, 128.0}, {128.0, 128.0}}) {
        cairo_move_to(cr, corner.first, corner.second);
        cairo_line_to(cr, corner.first == 0 ? 5 : 123, corner.second == 0 ? 5 : 123);
    }
    cairo_stroke(cr);
    // The thin dark outline.
    SetColor(cr, 0x33363B);
    cairo_rectangle(cr, 0.5, 0.5, 127, 127);
    cairo_stroke(cr);

    // The black band.
    cairo_rectangle(cr, kBandLeft, kBandTop, kBandRight - kBandLeft, kBandBottom - kBandTop);
    SetColor(cr, 0x000000);
    cairo_fill(cr);
    // A faint gloss along its top edge, above the time text.
    cairo_rectangle(cr, kBandLeft, kBandTop, kBandRight - kBandLeft, 2);
    SetColor(cr, 0x30343A);
    cairo_fill(cr);

    Screw(cr, 12, 16);
    Screw(cr, 116, 16);
    Screw(cr, 12, 114);
    Screw(cr, 116, 114);

    // The caption, fitted into its box by its ink.
    constexpr std::string_view caption = "Бистрий";
    context.bold.Use(cr, 20);
    const cairo_text_extents_t probe = InkExtents(cr, caption);
    const double scale = std::min((kCaptionRight - kCaptionLeft) / probe.width,
                                  (kCaptionBottom - kCaptionTop) / probe.height);
    context.bold.Use(cr, 20 * scale);
    const cairo_text_extents_t ink = InkExtents(cr, caption);
    const double x =
        kCaptionLeft + ((kCaptionRight - kCaptionLeft) - ink.width) / 2 - ink.x_bearing;
    const double y =
        kCaptionTop + ((kCaptionBottom - kCaptionTop) - ink.height) / 2 - ink.y_bearing;
    // An engraved look: a light edge below right, the black letters on top.
    cairo_move_to(cr, x + 0.7, y + 0.7);
    SetColor(cr, 0xFFFFFF, 0.85);
    cairo_show_text(cr, std::string(caption).c_str());
    cairo_move_to(cr, x, y);
    SetColor(cr, 0x000000);
    cairo_show_text(cr, std::string(caption).c_str());
}

}  // namespace teklo::artgen

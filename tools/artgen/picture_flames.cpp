// Picture 3: red, orange and yellow flames on white. Flame-outlined letters
// burn across the picture below the close picture's square (client 108, 2
// to 124, 18), whole, their flames rising behind them to the top edge;
// fires climb the bottom corners; the middle (rows 44 to 88) stays white
// for skin 3's red text.
#include <cmath>

#include "cairo_handles.h"
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {
namespace {

// One tongue of flame standing on (x, base), `height` tall, its tip carried
// sideways by `lean` and curled back by `curl`.
struct Tongue {
    double x;
    double base;
    double width;
    double height;
    double lean;
    double curl;
    bool roundBase = false;  // a free flame, rounded below, not standing on the edge
};

void TonguePath(cairo_t* cr, const Tongue& t, double shrink) {
    const double w = t.width * shrink / 2;
    const double h = t.height * shrink;
    const double tipX = t.x + t.lean * shrink;
    const double tipY = t.base - h;
    const double bend = t.curl * shrink;
    cairo_move_to(cr, t.x - w, t.base + 2);
    cairo_curve_to(cr, t.x - w * 1.3, t.base - h * 0.35, tipX - w * 0.2 - bend, t.base - h * 0.62,
                   tipX, tipY);
    cairo_curve_to(cr, tipX + w * 0.25 + bend, t.base - h * 0.55, t.x + w * 1.35, t.base - h * 0.4,
                   t.x + w, t.base + 2);
    if (t.roundBase) {
        cairo_curve_to(cr, t.x + w * 0.8, t.base + 2 + w * 0.9, t.x - w * 0.8, t.base + 2 + w * 0.9,
                       t.x - w, t.base + 2);
    }
    cairo_close_path(cr);
}

// Red outside, orange, then a yellow core: the three layers of a flame.
void DrawTongue(cairo_t* cr, const Tongue& t) {
    struct Layer {
        double shrink;
        std::uint32_t base;
        std::uint32_t tip;
    };
    constexpr Layer layers[] = {
        {1.0, 0xF0400E, 0xC8140A},
        {0.72, 0xFF8C1A, 0xF2560E},
        {0.44, 0xFFF07A, 0xFFC02A},
    };
    for (const Layer& layer : layers) {
        TonguePath(cr, t, layer.shrink);
        const CairoPattern p(
            cairo_pattern_create_linear(0, t.base, 0, t.base - t.height * layer.shrink));
        AddStop(p.get(), 0, layer.base);
        AddStop(p.get(), 1, layer.tip);
        cairo_set_source(cr, p.get());
        cairo_fill(cr);
    }
}

// The fires at the bottom: tall in the corners, low in the middle, so the
// white middle band above row 89 stays clear.
constexpr Tongue kBottom[] = {
    {4, 128, 34, 40, 5, 3},    {118, 128, 30, 38, -4, -3}, {18, 128, 24, 30, -5, -2},
    {104, 128, 26, 31, 6, 2},  {33, 128, 20, 22, 4, 2},    {91, 128, 22, 24, -4, -2},
    {48, 128, 18, 17, -3, -1}, {78, 128, 18, 18, 3, 1},    {63, 128, 18, 15, 2, 1},
    {-6, 128, 24, 30, 8, 2},   {134, 128, 24, 34, -8, -2},
};

// Flames rising from behind the letters and off the top edge.
constexpr Tongue kTop[] = {
    {6, 33, 16, 35, 4, 2, true},    {21, 31, 14, 28, -3, -2, true},  {37, 33, 17, 38, 2, 3, true},
    {54, 31, 13, 30, -4, -1, true}, {70, 33, 16, 36, 3, 2, true},    {86, 31, 15, 27, -2, -2, true},
    {102, 33, 16, 37, 3, 1, true},  {119, 31, 15, 31, -3, -2, true},
};

// The word's place: its ink this wide, centred, and its top at this row, so
// its outline (half the line width outside the ink) runs from row 20, just
// below the close picture's square, to row 43, above the white middle.
constexpr double kWordWidth = 106;
constexpr double kWordInkTop = 22.5;
constexpr double kOutlineWidth = 4.5;

}  // namespace

void DrawFlamesPicture(cairo_t* cr, const ArtContext& context) {
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);

    // A warm glow around the burning word, fading out above the middle.
    const CairoPattern glow(cairo_pattern_create_linear(0, 0, 0, 44));
    AddStop(glow.get(), 0, 0xFF9A30, 0.75);
    AddStop(glow.get(), 0.6, 0xFFB040, 0.45);
    AddStop(glow.get(), 1, 0xFFB040, 0.0);
    cairo_rectangle(cr, 0, 0, 128, 44);
    cairo_set_source(cr, glow.get());
    cairo_fill(cr);
    for (const Tongue& t : kTop) {
        DrawTongue(cr, t);
    }

    // The burning word, its letters outlined in fire.
    constexpr std::string_view word = "ВОГОНЬ";
    context.bold.Use(cr, 40);
    const cairo_text_extents_t probe = InkExtents(cr, word);
    const double size = 40 * kWordWidth / probe.width;
    context.bold.Use(cr, size);
    const cairo_text_extents_t ink = InkExtents(cr, word);
    const double x = (128 - ink.width) / 2 - ink.x_bearing;
    const double baseline = kWordInkTop - ink.y_bearing;
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, std::string(word).c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, kOutlineWidth);
    SetColor(cr, 0xD41A0A);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetColor(cr, 0xFF8A14);
    cairo_stroke_preserve(cr);
    const CairoPattern fill(cairo_pattern_create_linear(0, baseline - ink.height, 0, baseline));
    AddStop(fill.get(), 0, 0xFFFBD0);
    AddStop(fill.get(), 0.6, 0xFFE060);
    AddStop(fill.get(), 1, 0xFFB020);
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);

    // The bed of the bottom fire, then its tongues.
    const CairoPattern bed(cairo_pattern_create_linear(0, 112, 0, 128));
    AddStop(bed.get(), 0, 0xFF7A14, 0.0);
    AddStop(bed.get(), 0.5, 0xFF8C1A, 0.9);
    AddStop(bed.get(), 1, 0xFFD040);
    cairo_rectangle(cr, 0, 112, 128, 16);
    cairo_set_source(cr, bed.get());
    cairo_fill(cr);
    for (const Tongue& t : kBottom) {
        DrawTongue(cr, t);
    }
}

}  // namespace teklo::artgen

// Picture 3: red, orange and yellow flames on white. Flame-outlined letters
// burn along the top, cut off by the top edge; fires climb the bottom
// corners; the middle (rows 42 to 88) stays white for skin 3's red text.
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {
namespace {

// One tongue of flame standing on (x, base), `height` tall (negative hangs
// down), its tip moved sideways by `lean`.
struct Tongue {
    double x;
    double base;
    double width;
    double height;
    double lean;
};

void TonguePath(cairo_t* cr, const Tongue& t, double shrink) {
    const double w = t.width * shrink / 2;
    const double h = t.height * shrink;
    const double tipX = t.x + t.lean * shrink;
    const double tipY = t.base - h;
    cairo_move_to(cr, t.x - w, t.base);
    cairo_curve_to(cr, t.x - w * 1.15, t.base - h * 0.45, tipX - w * 0.55, t.base - h * 0.7, tipX, tipY);
    cairo_curve_to(cr, tipX + w * 0.15, t.base - h * 0.62, t.x + w * 1.2, t.base - h * 0.42, t.x + w, t.base);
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
        {1.0, 0xE8200C, 0xD0150A},
        {0.74, 0xFF7A12, 0xF25A0C},
        {0.46, 0xFFE340, 0xFFB020},
    };
    for (const Layer& layer : layers) {
        TonguePath(cr, t, layer.shrink);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, t.base, 0, t.base - t.height * layer.shrink);
        AddStop(p, 0, layer.base);
        AddStop(p, 1, layer.tip, 0.95);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        cairo_fill(cr);
    }
}

// Bottom fires: tall at the corners, low in the middle.
constexpr Tongue kBottom[] = {
    {-4, 131, 30, 52, 6},   {10, 131, 26, 44, -4},  {22, 131, 22, 34, 5},  {34, 131, 18, 22, -3},
    {46, 131, 14, 14, 2},   {58, 131, 12, 10, -2},  {70, 131, 12, 10, 2},  {82, 131, 14, 14, -2},
    {94, 131, 18, 22, 3},   {106, 131, 22, 34, -5}, {118, 131, 26, 44, 4}, {132, 131, 30, 52, -6},
};

}  // namespace

void DrawFlamesPicture(cairo_t* cr, const ArtContext& context) {
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);

    // The burning word along the top, cut off by the top edge: flames
    // climbing from letters outlined in fire.
    constexpr std::string_view word = "ВОГОНЬ";
    context.bold.Use(cr, 34);
    const cairo_text_extents_t ink = InkExtents(cr, word);
    const double x = (128 - ink.width) / 2 - ink.x_bearing;
    const double baseline = 33;
    for (int i = 0; i < 9; ++i) {
        DrawTongue(cr, {6 + i * 14.5, baseline - 14, 18, 30.0 + (i % 3) * 6, (i % 2 == 0) ? 4.0 : -4.0});
    }
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, std::string(word).c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    SetColor(cr, 0xD8180A);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    SetColor(cr, 0xFF8A10);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, baseline - 26, 0, baseline);
    AddStop(fill, 0, 0xFFF6B0);
    AddStop(fill, 1, 0xFFD030);
    cairo_set_source(cr, fill);
    cairo_pattern_destroy(fill);
    cairo_fill(cr);

    for (const Tongue& t : kBottom) {
        DrawTongue(cr, t);
    }
}

}  // namespace teklo::artgen

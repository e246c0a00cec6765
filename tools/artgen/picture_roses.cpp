// Picture 6: a bouquet of red roses with green leaves (rows 3 to 95) in a
// clear glass vase, on white. Skin 6's red text crosses the vase and the
// white around it, so the glass stays very light.
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {
namespace {

struct Rose {
    double cx;
    double cy;
    double r;
    double turn;  // radians
};

struct Leaf {
    double x;
    double y;
    double length;
    double angle;  // radians, 0 points right
};

constexpr Rose kRoses[] = {
    {40, 20, 14, 0.3}, {70, 16, 15, 1.7}, {98, 27, 13, 0.9}, {26, 46, 12, 2.2},
    {56, 42, 15, 0.1}, {86, 50, 13, 1.2}, {64, 68, 11, 2.8},
};

constexpr Leaf kLeaves[] = {
    {24, 62, 20, 2.6},  {12, 34, 16, 3.4}, {104, 66, 20, 0.5}, {116, 42, 15, -0.2},
    {40, 80, 18, 2.3},  {88, 78, 18, 0.8}, {50, 86, 12, 2.0},  {80, 88, 12, 1.1},
    {84, 8, 14, -0.6},  {22, 8, 13, 3.8},
};

void DrawLeaf(cairo_t* cr, const Leaf& leaf) {
    cairo_save(cr);
    cairo_translate(cr, leaf.x, leaf.y);
    cairo_rotate(cr, leaf.angle);
    const double l = leaf.length;
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, l * 0.3, -l * 0.32, l * 0.75, -l * 0.3, l, 0);
    cairo_curve_to(cr, l * 0.75, l * 0.3, l * 0.3, l * 0.32, 0, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -l * 0.3, 0, l * 0.3);
    AddStop(p, 0, 0x4DAA3A);
    AddStop(p, 1, 0x1E6B22);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, l * 0.9, 0);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, 0x9AD48A, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawRose(cairo_t* cr, const Rose& rose) {
    // The cup of outer petals.
    cairo_arc(cr, rose.cx, rose.cy, rose.r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(rose.cx - rose.r * 0.35, rose.cy - rose.r * 0.4, 1, rose.cx,
                                                     rose.cy, rose.r);
    AddStop(p, 0, 0xF2384C);
    AddStop(p, 0.7, 0xC8102A);
    AddStop(p, 1, 0x8C0618);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    // Petal edges spiralling into the heart.
    cairo_save(cr);
    cairo_translate(cr, rose.cx, rose.cy);
    cairo_rotate(cr, rose.turn);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
        const double radius = rose.r * (0.88 - i * 0.16);
        const double from = i * 2.1;
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, radius, from, from + 2.9);
        cairo_set_line_width(cr, 1.3);
        SetColor(cr, 0x6E0412, 0.85);
        cairo_stroke(cr);
        cairo_arc(cr, -0.8, -0.8, radius, from + 0.2, from + 2.3);
        cairo_set_line_width(cr, 0.9);
        SetColor(cr, 0xFF8090, 0.75);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

void DrawRosesPicture(cairo_t* cr, const ArtContext&) {
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);

    // Stems from the bouquet into the vase's neck.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
        const double top = 30 + i * 17;
        cairo_move_to(cr, top, 55);
        cairo_curve_to(cr, top, 70, 60 + i * 2, 76, 60 + i * 2, 92);
    }
    cairo_set_line_width(cr, 2.2);
    SetColor(cr, 0x2F7A2A);
    cairo_stroke(cr);

    for (const Leaf& leaf : kLeaves) {
        DrawLeaf(cr, leaf);
    }
    for (const Rose& rose : kRoses) {
        DrawRose(cr, rose);
    }

    // The clear glass vase: a narrow neck widening to a round body.
    auto vase = [cr] {
        cairo_move_to(cr, 52, 86);
        cairo_line_to(cr, 76, 86);
        cairo_curve_to(cr, 75, 94, 92, 100, 92, 112);
        cairo_curve_to(cr, 92, 122, 84, 126, 64, 126);
        cairo_curve_to(cr, 44, 126, 36, 122, 36, 112);
        cairo_curve_to(cr, 36, 100, 53, 94, 52, 86);
        cairo_close_path(cr);
    };
    // Stems seen through water and glass: pale.
    cairo_save(cr);
    vase();
    cairo_clip(cr);
    SetColor(cr, 0xF2F7FA);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, 100, 128, 28);
    SetColor(cr, 0xE8F2F8);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, 60 + i * 2, 86);
        cairo_line_to(cr, 50 + i * 7, 123);
    }
    cairo_set_line_width(cr, 1.6);
    SetColor(cr, 0xCFE6CC);
    cairo_stroke(cr);
    // Highlight on the glass.
    cairo_move_to(cr, 43, 106);
    cairo_curve_to(cr, 42, 112, 44, 118, 48, 121);
    cairo_set_line_width(cr, 2);
    SetColor(cr, 0xFFFFFF);
    cairo_stroke(cr);
    cairo_restore(cr);
    vase();
    cairo_set_line_width(cr, 1);
    SetColor(cr, 0xA8C4D6);
    cairo_stroke(cr);
    // The rim.
    cairo_move_to(cr, 51, 86);
    cairo_line_to(cr, 77, 86);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, 0x9DBBD0);
    cairo_stroke(cr);
}

}  // namespace teklo::artgen

// Picture 6: a bouquet of red roses with green leaves (rows 3 to 95) in a
// clear glass vase, on white. Skin 6's red text crosses the vase and the
// white around it, so the glass stays very light.
#include <cmath>

#include "cairo_handles.h"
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

// A leaf growing from behind a rose's head, pointing outwards.
struct Leaf {
    int rose;      // index into kRoses
    double angle;  // radians, 0 points right
    double length;
};

constexpr Rose kRoses[] = {
    {42, 22, 15, 0.3}, {74, 17, 15, 1.7}, {100, 34, 13, 0.9}, {24, 47, 13, 2.2},
    {57, 46, 16, 0.1}, {88, 60, 14, 1.2}, {40, 72, 12, 2.8},  {68, 76, 11, 0.6},
};

// Leaves behind the heads, pointing out of the bouquet, down to row 95.
constexpr Leaf kLeaves[] = {
    {0, 3.75, 15}, {1, -1.2, 13}, {1, -0.35, 14}, {2, -0.25, 15}, {2, 0.5, 16},
    {3, 3.3, 15},  {3, 2.55, 15}, {5, 0.45, 17},  {5, 1.1, 14},   {6, 2.5, 17},
    {6, 1.95, 14}, {7, 1.3, 13},  {0, 4.4, 12},
};

void DrawLeaf(cairo_t* cr, const Leaf& leaf) {
    const Rose& rose = kRoses[static_cast<std::size_t>(leaf.rose)];
    cairo_save(cr);
    cairo_translate(cr, rose.cx + rose.r * 0.55 * std::cos(leaf.angle),
                    rose.cy + rose.r * 0.55 * std::sin(leaf.angle));
    cairo_rotate(cr, leaf.angle);
    const double l = leaf.length + rose.r * 0.45;
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, l * 0.25, -l * 0.36, l * 0.7, -l * 0.34, l, 0);
    cairo_curve_to(cr, l * 0.7, l * 0.3, l * 0.25, l * 0.34, 0, 0);
    const CairoPattern p(cairo_pattern_create_linear(0, -l * 0.3, 0, l * 0.3));
    AddStop(p.get(), 0, 0x5DB845);
    AddStop(p.get(), 0.5, 0x2E8A2C);
    AddStop(p.get(), 1, 0x1B5E1E);
    cairo_set_source(cr, p.get());
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.7);
    SetColor(cr, 0x174F19);
    cairo_stroke(cr);
    // Midrib and two side veins.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, l * 0.4, -l * 0.04, l * 0.7, -l * 0.02, l * 0.92, 0);
    cairo_move_to(cr, l * 0.4, -l * 0.03);
    cairo_line_to(cr, l * 0.6, -l * 0.2);
    cairo_move_to(cr, l * 0.5, -l * 0.02);
    cairo_line_to(cr, l * 0.7, l * 0.16);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, 0xB4E59A, 0.85);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// One petal: a rounded lobe from the rose's heart out to `reach`.
void Petal(cairo_t* cr, double reach, double width) {
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -width, -reach * 0.3, -width * 1.05, -reach, 0, -reach);
    cairo_curve_to(cr, width * 1.05, -reach, width, -reach * 0.3, 0, 0);
    cairo_close_path(cr);
}

// A rose seen from above and a little from the side: rings of petals, each
// lit on its rim and shaded towards the heart, around a spiral bud.
void DrawRose(cairo_t* cr, const Rose& rose) {
    cairo_save(cr);
    cairo_translate(cr, rose.cx, rose.cy);
    cairo_rotate(cr, rose.turn);
    const double r = rose.r;
    struct Ring {
        int petals;
        double reach;
        double width;
        double offset;
        std::uint32_t rim;
        std::uint32_t heart;
    };
    const Ring rings[] = {
        {5, r, r * 0.62, 0.0, 0xD81A32, 0x7A0414},
        {5, r * 0.78, r * 0.5, 0.63, 0xE82A40, 0x8C0818},
        {4, r * 0.56, r * 0.38, 0.3, 0xF03A50, 0x9A0A1C},
    };
    for (const Ring& ring : rings) {
        for (int i = 0; i < ring.petals; ++i) {
            cairo_save(cr);
            cairo_rotate(cr, ring.offset + i * 2 * M_PI / ring.petals);
            Petal(cr, ring.reach, ring.width);
            const CairoPattern p(cairo_pattern_create_linear(0, 0, 0, -ring.reach));
            AddStop(p.get(), 0, ring.heart);
            AddStop(p.get(), 0.75, ring.rim);
            AddStop(p.get(), 1, 0xFF6A7C);
            cairo_set_source(cr, p.get());
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.7);
            SetColor(cr, 0x5E0210, 0.9);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    // The bud: a tight spiral of petal edges.
    cairo_arc(cr, 0, 0, r * 0.3, 0, 2 * M_PI);
    SetColor(cr, 0xB80E26);
    cairo_fill(cr);
    cairo_new_path(cr);
    for (int k = 0; k <= 40; ++k) {
        const double t = k / 40.0;
        const double a = t * 3.2 * M_PI;
        const double radius = r * 0.3 * (1 - t * 0.85);
        cairo_line_to(cr, radius * std::cos(a), radius * std::sin(a));
    }
    cairo_set_line_width(cr, 1.0);
    SetColor(cr, 0x5E0210);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void VasePath(cairo_t* cr) {
    cairo_move_to(cr, 51, 87);
    cairo_line_to(cr, 77, 87);
    cairo_curve_to(cr, 76, 95, 93, 100, 93, 112);
    cairo_curve_to(cr, 93, 122, 85, 126, 64, 126);
    cairo_curve_to(cr, 43, 126, 35, 122, 35, 112);
    cairo_curve_to(cr, 35, 100, 52, 95, 51, 87);
    cairo_close_path(cr);
}

}  // namespace

void DrawRosesPicture(cairo_t* cr, const ArtContext&) {
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);

    // Stems from the heads into the vase's neck.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Rose& rose : kRoses) {
        const double neck = 58 + (rose.cx - 20) / 90 * 12;
        cairo_move_to(cr, rose.cx, rose.cy);
        cairo_curve_to(cr, rose.cx, rose.cy + 25, neck, 70, neck, 92);
    }
    cairo_set_line_width(cr, 2);
    SetColor(cr, 0x2F7A2A);
    cairo_stroke(cr);

    for (const Leaf& leaf : kLeaves) {
        DrawLeaf(cr, leaf);
    }
    for (const Rose& rose : kRoses) {
        DrawRose(cr, rose);
    }

    // The clear glass vase: very light glass and water, the stems pale through it.
    cairo_save(cr);
    VasePath(cr);
    cairo_clip(cr);
    SetColor(cr, 0xF3F8FB);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, 99, 128, 29);
    SetColor(cr, 0xEAF3F9);
    cairo_fill(cr);
    cairo_move_to(cr, 35, 99.5);
    cairo_line_to(cr, 93, 99.5);
    cairo_set_line_width(cr, 1);
    SetColor(cr, 0xD4E6F1);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 59 + i * 2, 87);
        cairo_line_to(cr, 50 + i * 6, 124);
    }
    cairo_set_line_width(cr, 1.4);
    SetColor(cr, 0xD6EBD3);
    cairo_stroke(cr);
    // Reflections on the glass.
    cairo_move_to(cr, 42, 104);
    cairo_curve_to(cr, 40, 111, 42, 117, 47, 121);
    cairo_set_line_width(cr, 2.2);
    SetColor(cr, 0xFFFFFF);
    cairo_stroke(cr);
    cairo_move_to(cr, 86, 106);
    cairo_curve_to(cr, 88, 111, 87, 116, 84, 119);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    VasePath(cr);
    cairo_set_line_width(cr, 1);
    SetColor(cr, 0xAFC9DA);
    cairo_stroke(cr);
    // The rim, a little thicker.
    cairo_save(cr);
    cairo_translate(cr, 64, 87);
    cairo_scale(cr, 14, 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, 0xF6FAFC);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColor(cr, 0xA2BFD2);
    cairo_stroke(cr);
}

}  // namespace teklo::artgen

// Picture 4: a blue rounded instrument panel with three small white dial
// gauges in a row along the top and two lamps at the right, a pale display
// plate across the middle (rows 39 to 80) in a dark blue bezel, three
// toggle switches along the bottom and a screw head in each corner. Skin
// 4's blue text stands on the plate, which is light enough to give it
// contrast and has nothing drawn on it.
#include <cmath>

#include "cairo_handles.h"
#include "canvas.h"
#include "pictures.h"

namespace teklo::artgen {
namespace {

struct Gauge {
    double cx;
    double cy;
    double r;
    double needle;  // 0 to 1 along the scale
};

// The gauges keep to the left of the close picture (client 108, 2 to 124,
// 18), which covers the top right corner; two lamps sit below it.
constexpr Gauge kGauges[] = {
    {22, 22, 12, 0.30},
    {54, 22, 12, 0.62},
    {86, 22, 12, 0.78},
};

struct Lamp {
    double cx;
    double cy;
    std::uint32_t lit;  // the glass's colour
    std::uint32_t rim;  // its darker edge
};

constexpr Lamp kLamps[] = {
    {107, 28, 0x3CD65A, 0x1E7A30},
    {117, 28, 0xFFB02E, 0xA0600E},
};

// The display plate: its outer edge, bezel included, and the bezel's width.
constexpr double kPlateLeft = 5;
constexpr double kPlateTop = 39;
constexpr double kPlateRight = 123;
constexpr double kPlateBottom = 81;
constexpr double kBezel = 2.5;

constexpr double kSwitches[] = {32, 64, 96};
constexpr double kScrews[][2] = {{9, 9}, {119, 9}, {9, 119}, {119, 119}};

void DrawGauge(cairo_t* cr, const Gauge& g) {
    // Bezel: a light silver ring.
    cairo_arc(cr, g.cx, g.cy, g.r + 2.5, 0, 2 * M_PI);
    const CairoPattern bezel(
        cairo_pattern_create_linear(g.cx - g.r, g.cy - g.r, g.cx + g.r, g.cy + g.r));
    AddStop(bezel.get(), 0, 0xFFFFFF);
    AddStop(bezel.get(), 1, 0xB7C2D0);
    cairo_set_source(cr, bezel.get());
    cairo_fill(cr);
    // Dial.
    cairo_arc(cr, g.cx, g.cy, g.r, 0, 2 * M_PI);
    SetColor(cr, 0xFFFFFF);
    cairo_fill(cr);
    // Scale: 270 degrees of ticks from bottom left to bottom right.
    constexpr double start = 0.75 * M_PI;
    constexpr double sweep = 1.5 * M_PI;
    for (int i = 0; i <= 10; ++i) {
        const double a = start + sweep * i / 10;
        const double inner = g.r - (i % 5 == 0 ? 4.5 : 3);
        cairo_move_to(cr, g.cx + inner * std::cos(a), g.cy + inner * std::sin(a));
        cairo_line_to(cr, g.cx + (g.r - 1.5) * std::cos(a), g.cy + (g.r - 1.5) * std::sin(a));
    }
    cairo_set_line_width(cr, 1.1);
    SetColor(cr, 0x5A6472);
    cairo_stroke(cr);
    // Red zone at the end of the scale.
    cairo_arc(cr, g.cx, g.cy, g.r - 2.5, start + sweep * 0.8, start + sweep);
    cairo_set_line_width(cr, 2);
    SetColor(cr, 0xF08080);
    cairo_stroke(cr);
    // Needle and hub.
    const double a = start + sweep * g.needle;
    cairo_move_to(cr, g.cx - 3 * std::cos(a), g.cy - 3 * std::sin(a));
    cairo_line_to(cr, g.cx + (g.r - 4) * std::cos(a), g.cy + (g.r - 4) * std::sin(a));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, 0xD81E1E);
    cairo_stroke(cr);
    cairo_arc(cr, g.cx, g.cy, 2.2, 0, 2 * M_PI);
    SetColor(cr, 0x39414D);
    cairo_fill(cr);
}

// A bat-handle toggle switch: a label plate, a hex nut, a chrome lever up.
void DrawSwitch(cairo_t* cr, double cx) {
    constexpr double top = 96;
    constexpr double nutY = top + 16;
    // Label plate with an ON mark at the top.
    RoundedRect(cr, cx - 8, top, 16, 25, 3);
    const CairoPattern plate(cairo_pattern_create_linear(cx - 8, 0, cx + 8, 0));
    AddStop(plate.get(), 0, 0xF4F6F9);
    AddStop(plate.get(), 1, 0xB8C1CD);
    cairo_set_source(cr, plate.get());
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColor(cr, 0x3F5574);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - 2.5, top + 2.5, 5, 1.6);
    SetColor(cr, 0x2FA84A);
    cairo_fill(cr);
    // The hex nut.
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        cairo_line_to(cr, cx + 5.2 * std::cos(a), nutY + 5.2 * std::sin(a));
    }
    cairo_close_path(cr);
    const CairoPattern nut(cairo_pattern_create_linear(cx - 5, nutY - 5, cx + 5, nutY + 5));
    AddStop(nut.get(), 0, 0xE8ECF0);
    AddStop(nut.get(), 1, 0x6E7884);
    cairo_set_source(cr, nut.get());
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, 0x3A424C);
    cairo_stroke(cr);
    // The lever, tapering upward, tilted a little, with a rounded tip.
    cairo_move_to(cr, cx - 2, nutY);
    cairo_line_to(cr, cx - 1.4, top + 6);
    cairo_line_to(cr, cx + 1.4, top + 6);
    cairo_line_to(cr, cx + 2, nutY);
    cairo_close_path(cr);
    const CairoPattern lever(cairo_pattern_create_linear(cx - 2, 0, cx + 2, 0));
    AddStop(lever.get(), 0, 0x8A949F);
    AddStop(lever.get(), 0.4, 0xFFFFFF);
    AddStop(lever.get(), 1, 0x7A848F);
    cairo_set_source(cr, lever.get());
    cairo_fill(cr);
    cairo_arc(cr, cx, top + 6, 2.2, 0, 2 * M_PI);
    SetColor(cr, 0xF4F6F8);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.7);
    SetColor(cr, 0x5A6470);
    cairo_stroke(cr);
}

// A round indicator lamp in a dark rim, with a highlight at its top left.
void DrawLamp(cairo_t* cr, const Lamp& lamp) {
    cairo_arc(cr, lamp.cx, lamp.cy, 3.6, 0, 2 * M_PI);
    SetColor(cr, 0x2F4260);
    cairo_fill(cr);
    cairo_arc(cr, lamp.cx, lamp.cy, 2.7, 0, 2 * M_PI);
    const CairoPattern glass(
        cairo_pattern_create_radial(lamp.cx - 0.8, lamp.cy - 0.8, 0.3, lamp.cx, lamp.cy, 2.7));
    AddStop(glass.get(), 0, 0xFFFFFF);
    AddStop(glass.get(), 0.35, lamp.lit);
    AddStop(glass.get(), 1, lamp.rim);
    cairo_set_source(cr, glass.get());
    cairo_fill(cr);
}

// The plate the time stands on: a dark blue bezel with a light rim below,
// sunk into the panel, around a pale face that lightens towards the top.
void DrawPlate(cairo_t* cr) {
    constexpr double w = kPlateRight - kPlateLeft;
    constexpr double h = kPlateBottom - kPlateTop;
    RoundedRect(cr, kPlateLeft, kPlateTop + 1, w, h, 5);
    SetColor(cr, 0xFFFFFF, 0.6);
    cairo_fill(cr);
    RoundedRect(cr, kPlateLeft, kPlateTop, w, h, 5);
    SetColor(cr, 0x2F5E9E);
    cairo_fill(cr);
    RoundedRect(cr, kPlateLeft + kBezel, kPlateTop + kBezel, w - 2 * kBezel, h - 2 * kBezel, 3);
    const CairoPattern face(cairo_pattern_create_linear(0, kPlateTop, 0, kPlateBottom));
    AddStop(face.get(), 0, 0xFAFCFF);
    AddStop(face.get(), 1, 0xDCE7F4);
    cairo_set_source(cr, face.get());
    cairo_fill(cr);
}

void DrawScrew(cairo_t* cr, double cx, double cy) {
    cairo_arc(cr, cx, cy, 3.6, 0, 2 * M_PI);
    const CairoPattern p(cairo_pattern_create_linear(cx - 4, cy - 4, cx + 4, cy + 4));
    AddStop(p.get(), 0, 0xFFFFFF);
    AddStop(p.get(), 1, 0x8894A4);
    cairo_set_source(cr, p.get());
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, 0x3E4C60);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 2.4, cy + 2.4);
    cairo_line_to(cr, cx + 2.4, cy - 2.4);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
}

}  // namespace

void DrawPanelPicture(cairo_t* cr, const ArtContext&) {
    SetColor(cr, 0xFFFFFF);
    cairo_paint(cr);
    // The panel: a light steel blue, lighter at the top.
    RoundedRect(cr, 1, 1, 126, 126, 14);
    const CairoPattern panel(cairo_pattern_create_linear(0, 0, 0, 128));
    AddStop(panel.get(), 0, 0xB4D0F2);
    AddStop(panel.get(), 0.5, 0x94B8E8);
    AddStop(panel.get(), 1, 0x6F98D6);
    cairo_set_source(cr, panel.get());
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetColor(cr, 0x2F5E9E);
    cairo_stroke(cr);
    RoundedRect(cr, 3, 3, 122, 122, 12);
    cairo_set_line_width(cr, 1);
    SetColor(cr, 0xFFFFFF, 0.55);
    cairo_stroke(cr);
    // A recessed strip for the switches.
    RoundedRect(cr, 16, 92, 96, 32, 6);
    SetColor(cr, 0x5F88C8);
    cairo_fill(cr);

    DrawPlate(cr);
    for (const Gauge& g : kGauges) {
        DrawGauge(cr, g);
    }
    for (const Lamp& lamp : kLamps) {
        DrawLamp(cr, lamp);
    }
    for (double x : kSwitches) {
        DrawSwitch(cr, x);
    }
    for (const auto& s : kScrews) {
        DrawScrew(cr, s[0], s[1]);
    }
}

}  // namespace teklo::artgen

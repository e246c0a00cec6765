#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>

#include "tests/rendering/rendered_window.h"
#include "ui/image.h"
#include "ui/kept_copies.h"
#include "ui/label.h"
#include "ui/paint_key.h"
#include "ui/picture.h"
#include "ui/x11/x_canvas.h"

namespace teklo::testing {
namespace {

// A picture of diagonal stripes in two colours of its own seed, so two
// pictures of different seeds differ in every stripe.
class StripedPicture final : public ui::TPicture {
  public:
    StripedPicture(int width, int height, int seed)
        : m_width(width), m_height(height), m_seed(seed) {}

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    Decoded Decode() override {
        art::PixelImage image = art::WhiteImage(m_width, m_height, art::PixelFormat::Bgrx);
        const auto channel = [&](int factor) {
            return static_cast<std::uint8_t>(m_seed * factor % 256);
        };
        const Rgb colors[] = {{channel(53), channel(97), channel(31)},
                              {channel(11), channel(201), channel(149)}};
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const Rgb& c = colors[(x + y) / 3 % 2];
                std::uint8_t* pixel = image.pixels.data() + (y * m_width + x) * 4;
                pixel[0] = c.b;
                pixel[1] = c.g;
                pixel[2] = c.r;
            }
        }
        return {std::move(image), {}};
    }

  private:
    int m_width;
    int m_height;
    int m_seed;
};

ui::TFont Font(std::string name, int height, bool bold, TColor color = clBlack) {
    ui::TFont font;
    font.Name = std::move(name);
    font.Height = height;
    font.Bold = bold;
    font.Color = color;
    return font;
}

// A form of its own beside the clock's window on a virtual server of the
// parameter's depth, painted area by area into fresh pixmaps and read
// back: a picture over most of it, a second small one, a label of a
// time, one with tabs and one over the bare background.
class PaintKeyRendering : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        m_window = std::make_unique<RenderedWindow>(GetParam());
        m_form = std::make_unique<ui::TForm>(m_window->Form().Application(),
                                             m_window->Host().Context().fonts,
                                             m_window->Form().Colors(), "Keyed");
        m_form->SetClientWidth(120);
        m_form->SetClientHeight(64);
        m_form->SetColor(clWhite);
    }
    void TearDown() override { m_form.reset(); }

    // The pixels `paint` draws in `area` of a fresh pixmap of the form's
    // size, row by row.
    std::vector<unsigned long> Painted(const ui::TRect& area,
                                       const std::function<void(ui::Canvas&)>& paint) {
        const ui::x11::XContext& context = m_window->Host().Context();
        const Window like = m_window->MainWindow().ClientArea();
        const ui::x11::PixmapHandle pixmap = ui::x11::NewBackBuffer(
            context.display, like, {m_form->ClientWidth(), m_form->ClientHeight()});
        {
            ui::x11::XCanvas canvas(context.display, context.fonts, context.pictures, pixmap.Get());
            paint(canvas);
        }
        return PixelValues(context.display.Get(), pixmap.Get(), area);
    }

    std::unique_ptr<RenderedWindow> m_window;
    std::unique_ptr<ui::TForm> m_form;
};

// Strips `width` wide across `box`, every `step` pixels from before its
// left edge to past its right one.
std::vector<ui::TRect> StripsAcross(const ui::TRect& box, int width, int step) {
    std::vector<ui::TRect> strips;
    for (int x = box.Left - width + 1; x < box.Right; x += step) {
        strips.push_back({x, box.Top, x + width, box.Bottom});
    }
    return strips;
}

// Two areas whose recorded keys are equal show the same pixels, for every
// kind of thing a form draws: the areas of each kind are painted in many
// states of the form, each into a fresh pixmap, and kept in a store by
// their keys as the window system keeps them; each area met again by its
// key must show what was kept for it. So content that differs always
// gives keys that differ. Every kind must meet its keys again, and show
// differing content, or the test proves nothing.
TEST_P(PaintKeyRendering, AreasWithEqualKeysShowEqualPixels) {
    ui::TForm& form = *m_form;
    ui::TImage& back = form.Add<ui::TImage>("Back");
    back.SetBounds(0, 0, 80, 64);
    back.SetPicture(std::make_unique<StripedPicture>(80, 64, 1));
    ui::TImage& small = form.Add<ui::TImage>("Small");
    small.SetBounds(96, 4, 16, 16);
    small.SetPicture(std::make_unique<StripedPicture>(16, 16, 2));
    ui::TLabel& time = form.Add<ui::TLabel>("Time");
    time.SetFont(Font("MS Sans Serif", 16, true, clWhite));
    time.SetBounds(4, 4, 0, 0);
    time.SetCaption("12:34:56");
    ui::TLabel& tabbed = form.Add<ui::TLabel>("Tabbed");
    tabbed.SetFont(Font("DejaVu Serif", 12, false, clBlue));
    tabbed.SetBounds(2, 36, 0, 0);
    tabbed.SetCaption("a\tЖj\t9:");
    ui::TLabel& menu = form.Add<ui::TLabel>("Menu");
    menu.SetFont(Font("MS Sans Serif", 8, true, clRed));
    menu.SetBounds(84, 26, 0, 0);
    menu.SetCaption("Меню");
    ASSERT_GT(tabbed.BoundsRect().Right, 80) << "the tabbed label reaches past the picture";

    struct Kind {
        const char* name;
        std::vector<ui::TRect> areas;
    };
    std::vector<ui::TRect> labels = StripsAcross(time.BoundsRect(), 4, 3);
    for (const ui::TRect& strip : StripsAcross(menu.BoundsRect(), 3, 2)) {
        labels.push_back(strip);
    }
    std::vector<ui::TRect> pictures = {small.BoundsRect(), {96, 4, 104, 12}, {104, 12, 112, 20}};
    for (int x = 0; x < 80; x += 9) {
        pictures.push_back(ui::TRect::Bounds(x, 24, 9, 8));
    }
    std::vector<ui::TRect> background = {{82, 0, 94, 22}};
    for (int x = 80; x < 120; x += 5) {
        background.push_back(ui::TRect::Bounds(x, 52, 6, 8));
    }
    const Kind kinds[] = {
        {"labels", labels},
        {"a label with tabs", StripsAcross(tabbed.BoundsRect(), 5, 4)},
        {"pictures", pictures},
        {"the background", background},
        {"several controls",
         {{70, 0, 100, 30},
          {0, 30, 120, 52},
          {90, 20, 120, 40},
          {60, 0, 85, 64},
          {40, 20, 110, 50}}},
    };

    // Each step changes the form from the state before; many come back to
    // a state met before, and many change what some areas show only.
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"as made", [] {}},
        {"the time's last digit", [&] { time.SetCaption("12:34:57"); }},
        {"the time as before", [&] { time.SetCaption("12:34:56"); }},
        {"the tabbed label's first run", [&] { tabbed.SetCaption("b\tЖj\t9:"); }},
        {"the tabbed label as before", [&] { tabbed.SetCaption("a\tЖj\t9:"); }},
        {"the time's colour", [&] { time.SetFontColor(clYellow); }},
        {"the time's colour as before", [&] { time.SetFontColor(clWhite); }},
        {"the menu label hidden", [&] { menu.SetVisible(false); }},
        {"the menu label shown", [&] { menu.SetVisible(true); }},
        {"the form's colour", [&] { form.SetColor(clLime); }},
        {"the form's colour as before", [&] { form.SetColor(clWhite); }},
        // The old picture goes before the new one is made, so the new one
        // may well stand at its address.
        {"another small picture",
         [&] {
             small.SetPicture(nullptr);
             small.SetPicture(std::make_unique<StripedPicture>(16, 16, 3));
         }},
        {"a new small picture like the first",
         [&] {
             small.SetPicture(nullptr);
             small.SetPicture(std::make_unique<StripedPicture>(16, 16, 2));
         }},
        {"the big picture hidden", [&] { back.SetVisible(false); }},
        {"the big picture shown", [&] { back.SetVisible(true); }},
        {"the time a pixel left", [&] { time.SetLeft(3); }},
        {"the time back in place", [&] { time.SetLeft(4); }},
        {"the tabbed label in bold",
         [&] { tabbed.SetFont(Font("DejaVu Serif", 12, true, clBlue)); }},
        {"the tabbed label regular",
         [&] { tabbed.SetFont(Font("DejaVu Serif", 12, false, clBlue)); }},
        {"another time", [&] { time.SetCaption("02:04:06"); }},
        {"the time as made", [&] { time.SetCaption("12:34:56"); }},
    };

    struct Shown {
        std::vector<unsigned long> pixels;
        std::string step;
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ui::KeptCopies<std::size_t> kept({8192, std::int64_t{1} << 40, std::int64_t{1} << 40});
        std::vector<Shown> shown;
        std::map<std::tuple<int, int, int, int>, std::set<std::vector<unsigned long>>> contents;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.change();
            for (const ui::TRect& area : kind.areas) {
                const ui::TRect target = area.Intersect(form.ClientRect());
                if (target.IsEmpty()) {
                    continue;
                }
                ui::PaintKey key;
                ASSERT_TRUE(form.RecordPaintKey(area, key));
                std::vector<unsigned long> pixels = Painted(
                    target, [&](ui::Canvas& canvas) { ASSERT_TRUE(form.Paint(canvas, area)); });
                ASSERT_FALSE(pixels.empty());
                contents[{target.Left, target.Top, target.Right, target.Bottom}].insert(pixels);
                const ui::TRect& a = target;
                if (const std::size_t* earlier = kept.Find(key)) {
                    ASSERT_EQ(pixels, shown[*earlier].pixels)
                        << "area " << a.Left << "," << a.Top << "-" << a.Right << "," << a.Bottom
                        << " has the key it had at \"" << shown[*earlier].step
                        << "\" and other pixels";
                    continue;
                }
                kept.Keep(key, 1, shown.size());
                shown.push_back({std::move(pixels), step.name});
            }
        }
        std::size_t differing = 0;
        for (const auto& [area, seen] : contents) {
            differing += seen.size() > 1 ? 1 : 0;
        }
        EXPECT_GT(kept.Hits(), 0u) << "no key was met again";
        EXPECT_GT(differing, 0u) << "no area showed differing content";
        std::printf(
            "%s: %zu areas in %zu states, %llu met again by key, %zu keys, %zu areas "
            "with differing content\n",
            kind.name, kind.areas.size(), std::size(steps),
            static_cast<unsigned long long>(kept.Hits()), shown.size(), differing);
    }
}

// A label draws of each run only the characters from the first to the
// last whose ink meets its clip, at the layout's place of the first: its
// pixels in the clip are those of the whole line drawn, so the places the
// layout keeps are where the drawing layer puts each glyph in the whole
// run, and no glyph's ink reaches past what the layout says of it. Over
// faces of plain, overlapping and fallback glyphs, tabs and spaces, in
// clips of one pixel's width at every column and wider ones.
TEST_P(PaintKeyRendering, ALabelCutToItsClipDrawsAsItsWholeLineDoes) {
    ui::TForm& form = *m_form;
    form.SetClientWidth(420);
    form.SetClientHeight(60);
    ui::TLabel& label = form.Add<ui::TLabel>("Label");
    label.SetBounds(3, 5, 0, 0);
    const ui::TFont fonts[] = {Font("MS Sans Serif", 24, true, clWhite),
                               Font("DejaVu Serif", 13, false, clBlack),
                               Font("Z003", 22, false, clMaroon)};
    const char* const captions[] = {
        "12:34:56", "Ломбіс", "a\tЖj\t9:", "fjordWAVAy", "x中文ґ✓", "jjj  j"};
    const Rgb background{200, 220, 240};
    for (const ui::TFont& font : fonts) {
        label.SetFont(font);
        for (const char* caption : captions) {
            SCOPED_TRACE(font.Name + ", \"" + caption + "\"");
            label.SetCaption(caption);
            const ui::TRect box = label.BoundsRect();
            ASSERT_LE(box.Right, form.ClientWidth());
            std::vector<ui::TRect> clips = StripsAcross(box, 1, 1);
            for (const ui::TRect& strip : StripsAcross(box, 7, 5)) {
                clips.push_back(strip);
                clips.push_back({strip.Left, box.Top + 6, strip.Right, box.Top + 14});
            }
            const Rgb color = ResolveTextColor(font.Color, form.Colors());
            for (const ui::TRect& strip : clips) {
                const ui::TRect clip = strip.Intersect(box);
                if (clip.IsEmpty()) {
                    continue;
                }
                const std::vector<unsigned long> cut = Painted(box, [&](ui::Canvas& canvas) {
                    canvas.FillRect(box, background);
                    label.Paint(canvas, clip);
                });
                const std::vector<unsigned long> whole = Painted(box, [&](ui::Canvas& canvas) {
                    canvas.FillRect(box, background);
                    ui::DrawTextLine(canvas, box.TopLeft(), caption, font, form.Metrics(), color,
                                     clip);
                });
                ASSERT_FALSE(cut.empty());
                ASSERT_EQ(cut, whole) << "in the clip " << clip.Left << "," << clip.Top << "-"
                                      << clip.Right << "," << clip.Bottom;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PaintKeyRendering, ::testing::Values(24, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Depth" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace teklo::testing

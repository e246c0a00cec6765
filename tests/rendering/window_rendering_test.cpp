#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "art/jpeg_decoder.h"
#include "art/picture_streams.h"
#include "art/text_fields.h"
#include "artgen/contrast.h"
#include "face/skin_table.h"
#include "tests/rendering/rendered_window.h"

namespace teklo::testing {
namespace {

constexpr Rgb kWhite{255, 255, 255};

// How far a read-back colour may lie from the drawn one: nothing at 24
// bits, the lost low bits at 16, the nearest palette cell at 8.
int Tolerance(int depth) {
    return depth >= 24 ? 0 : depth >= 15 ? 8 : 40;
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Counts the pixels of `rect` in `image` that `pick` accepts.
template <typename Pick>
int Count(const art::RgbImage& image, const ui::TRect& rect, Pick&& pick) {
    int n = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x) {
            n += pick(image.At(x, y)) ? 1 : 0;
        }
    }
    return n;
}

artgen::RgbImage ToArtgen(const art::RgbImage& image) {
    artgen::RgbImage out{image.width, image.height, {}};
    for (const Rgb& p : image.pixels) {
        out.rgb.insert(out.rgb.end(), {p.r, p.g, p.b});
    }
    return out;
}

class WindowRendering : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { m_window = std::make_unique<RenderedWindow>(GetParam()); }
    RenderedWindow& Window() { return *m_window; }
    int Tol() const { return Tolerance(GetParam()); }

  private:
    std::unique_ptr<RenderedWindow> m_window;
};

// The right strip beyond the pictures, and the rows and columns pictures 2
// and 5 leave uncovered, show the window background; every other picture
// covers its control.
TEST_P(WindowRendering, UncoveredStripsShowTheBackground) {
    struct Case {
        SkinIndex skin;
        ui::TRect uncovered;  // within the picture control
    };
    const Case cases[] = {
        {1, {}},
        {2, {0, 119, 128, 128}},
        {5, {125, 0, 128, 128}},
        {7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("skin " + std::to_string(c.skin));
        Window().Form().Face().ApplySkin(c.skin);
        Window().Form().Face().SetTimeText("");
        Window().Form().Face().SetHintVisible(false);
        const art::RgbImage shot = Window().Capture();
        const ui::TRect strip{128, 0, 131, 128};
        EXPECT_EQ(Count(shot, strip, [&](Rgb p) { return Near(p, kWhite, Tol()); }),
                  strip.Width() * strip.Height());
        if (!c.uncovered.IsEmpty()) {
            EXPECT_EQ(Count(shot, c.uncovered, [&](Rgb p) { return Near(p, kWhite, Tol()); }),
                      c.uncovered.Width() * c.uncovered.Height());
        }
        // A picture's last covered row or column is the picture's, not the
        // background: compare with its own decode.
        const auto decoded = art::DecodeJpeg(art::SkinPictureStream(c.skin),
                                             Window().Host().Context().display.DecodeSettings());
        const art::PixelImage& picture = decoded.image;
        int matching = 0;
        int compared = 0;
        for (int y = 20; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                ++compared;
                matching += Near(shot.At(x, y), picture.At(x, y), Tol()) ? 1 : 0;
            }
        }
        // A palette screen holds the colours of one picture; those drawn
        // after the colormap filled take the nearest colours it has.
        const bool colormapFull = GetParam() <= 8 && c.skin != 1 && c.skin != 2;
        EXPECT_GE(matching, compared * (colormapFull ? 60 : 99) / 100);
    }
}

TEST_P(WindowRendering, ClosePictureAndMenuHint) {
    const art::RgbImage shot = Window().Capture();
    const auto close = art::DecodeJpeg(art::ClosePictureStream(),
                                       Window().Host().Context().display.DecodeSettings());
    ASSERT_EQ(close.image.width, 16);
    // The close picture hides the skin picture beneath it, pixel for pixel.
    int matching = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            matching += Near(shot.At(108 + x, 2 + y), close.image.At(x, y), Tol()) ? 1 : 0;
        }
    }
    EXPECT_EQ(matching, 256);
    EXPECT_EQ(Window().Form().Image11()->BoundsRect(), (ui::TRect{108, 2, 124, 18}));

    // "Меню" in red at (3, 2) while the hint is visible, gone when hidden.
    const ui::TRect hint = Window().Form().Label2()->BoundsRect();
    EXPECT_EQ(hint.TopLeft(), (ui::TPoint{3, 2}));
    EXPECT_EQ(hint.Height(), 13);
    auto red = [&](Rgb p) { return p.r > 160 && p.g < 90 && p.b < 90; };
    EXPECT_GT(Count(shot, hint, red), 20);
    Window().Form().Face().SetHintVisible(false);
    EXPECT_EQ(Count(Window().Capture(), hint, red), 0);
}

// For every skin, "23:59:59" in the skin's colour, size and place, inside
// the skin's field, and readable: at least 90 % of the picture pixels under
// its box, and 90 % of those under its glyphs, reach a contrast of 3:1
// against the text colour.
TEST_P(WindowRendering, TimeTextOfEverySkinIsDrawnInItsColourAndReads) {
    for (SkinIndex k = 1; k <= kSkinCount; ++k) {
        SCOPED_TRACE("skin " + std::to_string(k));
        app::TForm1& form = Window().Form();
        form.Face().SetHintVisible(false);
        form.Face().ApplySkin(k);
        form.Face().SetTimeText("23:59:59");
        const TSkin& row = SkinAt(k);
        const ui::TRect box = form.Label1()->BoundsRect();
        EXPECT_EQ(box.TopLeft(), (ui::TPoint{row.TimeLeft, row.TimeTop}));
        EXPECT_EQ(form.Label1()->Font().Height, PointsToPixels(row.TimeSize, 96));
        const art::RgbImage withText = Window().Capture();
        form.Label1()->SetVisible(false);
        const art::RgbImage beneath = Window().Capture();
        form.Label1()->SetVisible(true);

        const Rgb color = ResolveTextColor(row.TimeColor, StandardSystemColors{});
        const ui::TRect inside = box.Intersect({0, 0, 131, 128});
        const int inColour =
            Count(withText, inside, [&](Rgb p) { return Near(p, color, Tol() + 8); });
        EXPECT_GT(inColour, inside.Width() * inside.Height() / 12);
        // Outside the box nothing changed.
        int changedOutside = 0;
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 131; ++x) {
                if (!box.Contains(ui::TPoint{x, y}) && !(withText.At(x, y) == beneath.At(x, y))) {
                    ++changedOutside;
                }
            }
        }
        EXPECT_EQ(changedOutside, 0);

        const std::uint8_t text[3] = {color.r, color.g, color.b};
        const artgen::Readability readability = artgen::MeasureReadability(
            ToArtgen(beneath), box.Left, box.Top, box.Width(), box.Height(), text);
        // The pixels the glyphs really cover: drawn in black with the
        // picture hidden, they are those that differ from the white window
        // background. How many of the picture pixels beneath them contrast
        // with the text?
        form.Image(k)->SetVisible(false);
        form.Label1()->SetFontColor(clBlack);
        const art::RgbImage glyphsOnWhite = Window().Capture();
        form.Label1()->SetFontColor(row.TimeColor);
        form.Image(k)->SetVisible(true);
        int underGlyphs = 0;
        int readableUnderGlyphs = 0;
        for (int y = inside.Top; y < inside.Bottom; ++y) {
            for (int x = inside.Left; x < inside.Right; ++x) {
                if (Near(glyphsOnWhite.At(x, y), kWhite, Tol())) {
                    continue;
                }
                const Rgb p = beneath.At(x, y);
                const std::uint8_t picture[3] = {p.r, p.g, p.b};
                ++underGlyphs;
                readableUnderGlyphs += artgen::ContrastRatio(picture, text) >= 3.0 ? 1 : 0;
            }
        }
        EXPECT_GT(underGlyphs, inside.Width() * inside.Height() / 5)
            << "bold digits cover over a fifth of their box";
        const double glyphPercent =
            underGlyphs == 0 ? 0.0 : 100.0 * readableUnderGlyphs / underGlyphs;
        std::printf(
            "depth %d, skin %d: box %d x %d at (%d, %d): %.1f %% at 3:1 or more, %.1f %% of %d "
            "pixels under the glyphs\n",
            GetParam(), k, box.Width(), box.Height(), box.Left, box.Top, readability.percent(),
            glyphPercent, underGlyphs);
        if (GetParam() == 24) {
            EXPECT_GE(readability.percent(), 90.0);
            EXPECT_GE(glyphPercent, 90.0);
        }
        // The text as the window draws it ends inside the skin's field; at
        // 96 pixels per inch client and picture pixels are the same.
        const art::TextField& field = art::kSkinTextFields[static_cast<std::size_t>(k - 1)];
        const ui::TRect fieldRect{field.left, field.top, field.right, field.bottom};
        EXPECT_TRUE(fieldRect.Contains(box)) << "box (" << box.Left << ", " << box.Top << ") to ("
                                             << box.Right << ", " << box.Bottom << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, WindowRendering, ::testing::Values(24, 16, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Depth" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace teklo::testing

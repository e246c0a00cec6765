#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>

#include "art/jpeg_decoder.h"
#include "art/picture_streams.h"
#include "face/skin_table.h"
#include "tests/rendering/rendered_window.h"
#include "tests/support/block_difference.h"

namespace teklo::testing {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// An 8-bit DirectColor screen shows colours through the three channels of
// the window's colormap: read back through it, the window background is
// white, text drawn in black is black, and every skin's picture keeps its
// own colours, even when other clients hold the default colormap's free
// entries.
TEST(DirectColorRendering, ColoursComeThroughTheChannelsOfTheWindowsColormap) {
    RenderedWindow window(8, 96, DirectColor, true);
    const ui::x11::XDisplay& display = window.Host().Context().display;
    ASSERT_EQ(display.VisualInfo().c_class, DirectColor);
    app::TForm1& form = window.Form();
    form.Face().SetHintVisible(false);

    // Black text on the white background, no picture: nothing but those two.
    form.Face().SetTimeText("23:59:59");
    form.Image(1)->SetVisible(false);
    form.Image11()->SetVisible(false);
    form.Label1()->SetFontColor(clBlack);
    const art::RgbImage text = window.Capture();
    int black = 0;
    int white = 0;
    for (const Rgb& p : text.pixels) {
        black += p == kBlack ? 1 : 0;
        white += p == kWhite ? 1 : 0;
    }
    EXPECT_GT(black, 100) << "the digits";
    EXPECT_EQ(black + white, static_cast<int>(text.pixels.size()));
    form.Image(1)->SetVisible(true);
    form.Image11()->SetVisible(true);
    form.Face().SetTimeText("");

    const art::DecodeSettings fullColour = art::SettingsForDisplay(24, art::PixelFormat::Bgrx);
    for (SkinIndex k = 1; k <= kSkinCount; ++k) {
        SCOPED_TRACE("skin " + std::to_string(k));
        form.Face().ApplySkin(k);
        const art::RgbImage shot = window.Capture();
        const auto decoded = art::DecodeJpeg(art::SkinPictureStream(k), fullColour);
        ASSERT_GT(decoded.image.width, 0);
        // Below the close picture, in blocks of 8 x 8.
        const double difference =
            MeanBlockDifference([&](int x, int y) { return shot.At(x, y); }, decoded.image, 24, 8,
                                [](int, int) { return false; });
        std::printf("skin %d: mean block difference %.1f of 255\n", k, difference);
        EXPECT_LT(difference, 4.0);
        // The strip right of the picture shows the white window background.
        for (int y = 0; y < 128; ++y) {
            for (int x = 128; x < 131; ++x) {
                ASSERT_EQ(shot.At(x, y), kWhite) << x << ", " << y;
            }
        }
    }

    // The popup menu shows through the main window's colormap, the one the
    // window manager installs while the clock has the focus; the default
    // colormap's channels hold other clients' colours.
    Display* d = display.Get();
    XWindowAttributes main{};
    ASSERT_NE(XGetWindowAttributes(d, window.MainWindow().Id(), &main), 0);
    EXPECT_NE(main.colormap, DefaultColormap(d, DefaultScreen(d)));
    window.Menus().Present(form.PopupMenu1(), {200, 100}, [](std::optional<std::size_t>) {});
    ASSERT_NE(window.Menus().Id(), 0u);
    XWindowAttributes menu{};
    ASSERT_NE(XGetWindowAttributes(d, window.Menus().Id(), &menu), 0);
    EXPECT_EQ(menu.colormap, main.colormap);
}

}  // namespace
}  // namespace teklo::testing

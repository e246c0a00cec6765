#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "tests/rendering/one_shot.h"
#include "tests/rendering/rendered_window.h"
#include "ui/menu_layout.h"

namespace teklo::testing {
namespace {

art::RgbImage CaptureWindow(ui::x11::XHost& host, Window window) {
    // Whatever the server has sent by now, its exposures among it, handled
    // and painted first: the look does not depend on how busy it was.
    host.Context().loop.ProcessPending();
    Display* d = host.Context().display.Get();
    XWindowAttributes attributes{};
    XGetWindowAttributes(d, window, &attributes);
    art::RgbImage out{attributes.width, attributes.height, {}};
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return out;
    }
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            out.pixels.push_back({static_cast<std::uint8_t>(p >> 16),
                                  static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
        }
    }
    XDestroyImage(image);
    return out;
}

// The open menu as drawn: the ten skin rows carry the menu picture at
// 16 x 16 with the menu's background where the picture is left out, the
// exit row carries none, and the highlighted row is in the highlight
// colours.
TEST(MenuRendering, SkinRowsShowThePictureAndTheHighlightUsesItsColours) {
    RenderedWindow window(24);
    ui::x11::XHost& host = window.Host();
    ui::TPopupMenu& menu = window.Form().PopupMenu1();
    const StandardSystemColors colors;
    const Rgb menuColor = colors.Get(clMenu & 0xFF);
    const Rgb highlight = colors.Get(clHighlight & 0xFF);
    const Rgb highlightText = colors.Get(clHighlightText & 0xFF);
    const ui::MenuLayout layout =
        ui::LayOutMenu(menu.Items(), host.Context().fonts, window.Menus().Font());
    ASSERT_EQ(layout.rows.size(), 12u);

    // The menu is open once Present returns; its pick comes later, as an
    // event of the loop.
    bool closed = false;
    std::optional<std::size_t> picked{99};
    window.Menus().Present(menu, {200, 100}, [&](std::optional<std::size_t> pick) {
        closed = true;
        picked = pick;
    });
    const Window id = window.Menus().Id();
    ASSERT_NE(id, 0u);
    const art::RgbImage plain = CaptureWindow(host, id);
    SendKey(host, id, XK_Down);  // highlights the first row
    host.Context().loop.ProcessPending();
    const art::RgbImage lit = CaptureWindow(host, id);
    SendKey(host, id, XK_Escape);
    EXPECT_FALSE(closed) << "nothing is handed back before the loop has run";
    host.Context().loop.RunUntil([&closed] { return closed; });
    EXPECT_EQ(picked, std::nullopt) << "Escape dismisses";
    ASSERT_EQ(plain.width, layout.size.Width);
    ASSERT_EQ(plain.height, layout.size.Height);

    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const ui::MenuRow& row = layout.rows[i];
        ASSERT_TRUE(row.picture.has_value());
        const art::MenuGlyph& glyph = *row.picture;
        EXPECT_EQ(row.pictureBox,
                  (ui::TRect::Bounds(row.bounds.Left + 1, row.bounds.Top + 1, 16, 16)));
        int mismatches = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const Rgb want = glyph.IsOpaque(x, y) ? glyph.At(x, y) : menuColor;
                mismatches +=
                    plain.At(row.pictureBox.Left + x, row.pictureBox.Top + y) == want ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
    const ui::MenuRow& exitRow = layout.rows[11];
    EXPECT_EQ(exitRow.caption, "Вихід");
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(plain.At(exitRow.bounds.Left + 1 + x, exitRow.bounds.Top + 1 + y), menuColor);
        }
    }
    // The first row lit: its background beyond the picture and texts is the
    // highlight colour, its texts in the highlight text colour.
    const ui::MenuRow& first = layout.rows[0];
    int background = 0;
    int text = 0;
    for (int y = first.bounds.Top; y < first.bounds.Bottom; ++y) {
        for (int x = first.bounds.Left + 20; x < first.bounds.Right; ++x) {
            background += lit.At(x, y) == highlight ? 1 : 0;
            text += lit.At(x, y) == highlightText ? 1 : 0;
        }
    }
    const int area = first.bounds.Height() * (first.bounds.Width() - 20);
    EXPECT_GT(background, area * 7 / 10);
    EXPECT_GT(text, 20);
    EXPECT_EQ(plain.At(first.bounds.Right - 2, first.bounds.Top + 2), menuColor) << "unlit before";
    EXPECT_EQ(window.Menus().Id(), 0u) << "Escape closed it";
    EXPECT_EQ(window.Form().Face().VisibleSkin(), 1) << "a dismissal changes nothing";
}

// Another client holds the pointer: the menu does not open, and the program
// goes on as before.
TEST(MenuRendering, OpensNotWhileAnotherClientHoldsThePointer) {
    RenderedWindow window(24);
    ui::x11::XHost& host = window.Host();
    Display* other = XOpenDisplay(std::getenv("DISPLAY"));
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime),
              GrabSuccess);
    XSync(other, False);
    // A menu that cannot take the input hands back nothing at once.
    bool closed = false;
    auto close = [&closed](std::optional<std::size_t> pick) {
        EXPECT_EQ(pick, std::nullopt);
        closed = true;
    };
    window.Menus().Present(window.Form().PopupMenu1(), {100, 100}, close);
    EXPECT_EQ(window.Menus().Id(), 0u);
    host.Context().loop.RunUntil([&closed] { return closed; });
    XUngrabPointer(other, CurrentTime);
    XCloseDisplay(other);
    // Once the pointer is free again the menu opens as usual.
    closed = false;
    window.Menus().Present(window.Form().PopupMenu1(), {100, 100}, close);
    const Window id = window.Menus().Id();
    EXPECT_NE(id, 0u);
    SendKey(host, id, XK_Escape);
    host.Context().loop.RunUntil([&closed] { return closed; });
    EXPECT_EQ(window.Form().Face().VisibleSkin(), 1);
}

}  // namespace
}  // namespace teklo::testing

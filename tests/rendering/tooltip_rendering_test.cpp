#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>
#include <map>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xutil.h>

#include "tests/rendering/rendered_window.h"
#include "ui/hint_settings.h"
#include "ui/x11/x_hint_window.h"

namespace teklo::testing {
namespace {

// The colours a shown tooltip is drawn in, counted pixel by pixel.
std::map<std::uint32_t, int> ColoursOf(ui::x11::XDisplay& display, Window window) {
    Display* d = display.Get();
    std::map<std::uint32_t, int> counts;
    XWindowAttributes attributes{};
    for (int i = 0; i < 3000; ++i) {
        XGetWindowAttributes(d, window, &attributes);
        if (attributes.map_state == IsViewable) {
            break;
        }
        struct timespec pause {
            0, 10000000
        };
        nanosleep(&pause, nullptr);
    }
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return counts;
    }
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            ++counts[static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF)];
        }
    }
    XDestroyImage(image);
    return counts;
}

// The tooltip's background is the application's HintColor and its text
// the system's tooltip text colour, read at each showing.
TEST(TooltipRendering, TheBackgroundIsTheHintColourAndTheTextTheTooltipTextColour) {
    RenderedWindow window(24);
    const ui::x11::XContext& context = window.Host().Context();
    ui::HintSettings settings;
    ui::x11::XHintWindow tooltip(context, settings);
    const StandardSystemColors colors;
    const Rgb infoText = colors.Get(clInfoText & 0xFF);
    auto pixel = [](Rgb c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; };

    struct Case {
        const char* name;
        TColor hintColor;
        Rgb background;
    };
    const Case cases[] = {
        {"clInfoBk", clInfoBk, colors.Get(clInfoBk & 0xFF)},
        {"a colour of its own", clLime, Rgb{0, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.HintColor = c.hintColor;
        tooltip.Show("Закрити", {200, 200});
        context.loop.ProcessPending();
        const std::map<std::uint32_t, int> seen = ColoursOf(context.display, tooltip.Id());
        tooltip.Hide();
        context.loop.ProcessPending();
        int all = 0;
        for (const auto& [colour, count] : seen) {
            all += count;
        }
        ASSERT_GT(all, 0);
        const auto background = seen.find(pixel(c.background));
        ASSERT_NE(background, seen.end());
        EXPECT_GT(background->second, all / 2) << "most of the tooltip is its background";
        // The glyphs are smoothed: their darkest pixels come near the text
        // colour, and there are a good number of them.
        int nearText = 0;
        for (const auto& [colour, count] : seen) {
            const Rgb p{static_cast<std::uint8_t>(colour >> 16),
                        static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)};
            if (std::abs(p.r - infoText.r) + std::abs(p.g - infoText.g) +
                    std::abs(p.b - infoText.b) <
                120) {
                nearText += count;
            }
        }
        EXPECT_GT(nearText, 20) << "the glyphs in the tooltip text colour";
    }
}

}  // namespace
}  // namespace teklo::testing

#include <gtest/gtest.h>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>

#include "tests/rendering/rendered_window.h"

namespace teklo::testing {
namespace {

// On a palette screen every skin shows in the screen's default colormap:
// the window never gets a colormap of its own, so neither it nor the other
// windows change colour with the focus.
TEST(PaletteRendering, EverySkinShowsInTheDefaultColormap) {
    RenderedWindow window(8);
    const ui::x11::XContext& context = window.Host().Context();
    Display* d = context.display.Get();
    const Window id = window.MainWindow().Id();
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("skin " + std::to_string(k));
        window.Form().Face().ApplySkin(k);
        window.Capture();
        XWindowAttributes attributes{};
        ASSERT_NE(XGetWindowAttributes(d, id, &attributes), 0);
        EXPECT_EQ(attributes.colormap, DefaultColormap(d, DefaultScreen(d)));
        EXPECT_EQ(context.display.GetColormap(), DefaultColormap(d, DefaultScreen(d)));
    }
}

}  // namespace
}  // namespace teklo::testing

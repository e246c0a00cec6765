#include <gtest/gtest.h>

#include <time.h>

#include <functional>

// After GoogleTest: Xlib defines None and Bool as macros.
#include "tests/rendering/rendered_window.h"

namespace teklo::testing {
namespace {

// Handles what is pending until `done` holds, for at most 30 seconds of
// the steady clock; whether it did.
bool HandleUntil(RenderedWindow& window, const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
        window.Host().ProcessPending(window.Form().Application());
        if (done()) {
            return true;
        }
        struct timespec pause {
            0, 10000000
        };
        nanosleep(&pause, nullptr);
    }
    return false;
}

// While another window covers the whole client area the window paints
// nothing: a skin change stays marked. Uncovered, the first paint shows the
// form as it is then.
TEST(HiddenWindowRendering, ACoveredClientAreaPaintsNothingUntilItShowsAgain) {
    RenderedWindow window(24);
    window.Form().Face().ApplySkin(1);
    const art::RgbImage skin1 = window.Capture();
    window.Form().Face().ApplySkin(3);
    const art::RgbImage skin3 = window.Capture();
    ASSERT_NE(skin1.pixels, skin3.pixels);
    window.Form().Face().ApplySkin(1);
    ASSERT_EQ(window.Capture().pixels, skin1.pixels);

    Display* d = window.Host().Context().display.Get();
    XWindowAttributes attributes{};
    XGetWindowAttributes(d, window.MainWindow().Id(), &attributes);
    const Window cover =
        XCreateSimpleWindow(d, DefaultRootWindow(d), attributes.x - 10, attributes.y - 10,
                            static_cast<unsigned>(attributes.width + 20),
                            static_cast<unsigned>(attributes.height + 20), 0, 0, 0);
    XSetWindowAttributes redirect{};
    redirect.override_redirect = True;
    XChangeWindowAttributes(d, cover, CWOverrideRedirect, &redirect);
    XMapRaised(d, cover);
    XSync(d, False);

    ASSERT_TRUE(HandleUntil(window, [&] { return window.MainWindow().Hidden(); }));
    window.Form().Face().ApplySkin(3);
    window.Host().ProcessPending(window.Form().Application());
    EXPECT_FALSE(window.Form().InvalidRects().empty()) << "painted under the cover";

    XUnmapWindow(d, cover);
    XDestroyWindow(d, cover);
    XSync(d, False);
    EXPECT_TRUE(HandleUntil(window, [&] { return window.Form().InvalidRects().empty(); }));
    EXPECT_EQ(window.Capture().pixels, skin3.pixels);
}

}  // namespace
}  // namespace teklo::testing

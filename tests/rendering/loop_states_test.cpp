#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>

#include "tests/rendering/one_shot.h"
#include "tests/rendering/rendered_window.h"

namespace teklo::testing {
namespace {

// The menu and the error box are states of the program's one loop: a
// close request that comes while one is open ends the run at once, with
// the menu or the box still up, instead of waiting for the user to close
// it first.
TEST(LoopStates, AnEndWhileTheMenuOrABoxIsOpenEndsTheRunAtOnce) {
    struct Case {
        const char* name;
        std::function<void(RenderedWindow&)> open;
        std::function<bool(RenderedWindow&)> stillOpen;
    };
    const Case cases[] = {
        {"the error box",
         [](RenderedWindow& w) { w.Form().Application().ReportError("JPEG error #42"); },
         [](RenderedWindow& w) { return w.ErrorBox().Showing() && w.ErrorBox().Id() != 0; }},
        {"the menu",
         [](RenderedWindow& w) {
             w.Menus().Present(w.Form().PopupMenu1(), {100, 100}, [](std::optional<std::size_t>) {
                 ADD_FAILURE() << "the menu was closed";
             });
         },
         [](RenderedWindow& w) { return w.Menus().Id() != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderedWindow window(24);
        c.open(window);
        ASSERT_TRUE(c.stillOpen(window));
        // The main form's close, as the close picture, Ctrl+X or the window
        // manager's close request give it, from the loop's first turn.
        OneShot close(window.Host().Loop(), 1, [&] { window.Form().Close(); });
        window.Host().Run(window.Form().Application());
        EXPECT_TRUE(window.Form().Application().Terminated());
        EXPECT_TRUE(c.stillOpen(window)) << "the run ended without waiting for it";
    }
}

}  // namespace
}  // namespace teklo::testing

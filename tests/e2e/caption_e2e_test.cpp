#include <gtest/gtest.h>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/e2e_waits.h"
#include "tests/e2e/running_clock.h"

namespace teklo::testing {
namespace {

bool Near(const Pixel& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
}

// One pixel of the main window, caption and frame included.
Pixel WindowPixel(const RunningClock& clock, int x, int y) {
    Pixel out;
    XImage* image = XGetImage(clock.Connection(), clock.Main(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image != nullptr) {
        const unsigned long p = XGetPixel(image, 0, 0);
        out = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p)};
        XDestroyImage(image);
    }
    return out;
}

template <typename Done>
bool Eventually(Done&& done) {
    return WaitUntil(done);
}

TEST(CaptionWindow, AsksForNoDecorationsAndAllowsMoveMinimiseAndClose) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    const std::vector<long> motif = clock.CardinalProperty(clock.Main(), "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0], 1 | 2) << "functions and decorations given";
    EXPECT_EQ(motif[1], 4 | 8 | 32) << "move, minimise and close";
    EXPECT_EQ(motif[2], 0) << "no decorations";
    // Normal to a window manager that takes the first type it knows, a
    // utility window to one that takes the last.
    const std::vector<long> type = clock.CardinalProperty(clock.Main(), "_NET_WM_WINDOW_TYPE");
    ASSERT_EQ(type.size(), 2u);
    EXPECT_EQ(static_cast<Atom>(type[0]),
              XInternAtom(clock.Connection(), "_NET_WM_WINDOW_TYPE_NORMAL", False));
    EXPECT_EQ(static_cast<Atom>(type[1]),
              XInternAtom(clock.Connection(), "_NET_WM_WINDOW_TYPE_UTILITY", False));
}

// awesome's usual rules give normal windows a title bar with five buttons
// and ignore the Motif hints; the clock gets none, only the theme's border
// of equal width on every side, and keeps its place in awesome's task list,
// its minimising and restoring and its close.
TEST(CaptionWindow, UnderAwesomeNoTitleBarCoversTheCaption) {
    RunningClock clock(UnderWindowManager{{"awesome", "-c", "/etc/xdg/awesome/rc.lua"}}, {});
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    Display* d = clock.Connection();
    std::vector<long> extents;
    EXPECT_TRUE(Eventually([&] {
        extents = clock.CardinalProperty(clock.Main(), "_NET_FRAME_EXTENTS");
        return extents.size() == 4;
    }));
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_EQ(extents[2], extents[0]) << "the top is no wider than the sides: no title bar";
    EXPECT_EQ(extents[3], extents[0]);
    // The frame's outer corner at the window's place, the window inside it.
    auto atItsPlace = [&] {
        const auto main = clock.RootGeometry(clock.Main());
        return main.x == 37 + extents[0] && main.y == 416 + extents[2];
    };
    EXPECT_TRUE(Eventually(atItsPlace));

    const std::vector<long> listed = clock.CardinalProperty(DefaultRootWindow(d), "_NET_CLIENT_LIST");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), static_cast<long>(clock.Main())), 1);
    auto state = [&] {
        const std::vector<long> values = clock.CardinalProperty(clock.Main(), "WM_STATE");
        return values.empty() ? -1L : values[0];
    };
    clock.Xdotool({"windowminimize", std::to_string(clock.Main())});
    EXPECT_TRUE(Eventually([&] { return state() == IconicState; }));
    clock.Xdotool({"windowactivate", std::to_string(clock.Main())});
    EXPECT_TRUE(Eventually([&] { return state() == NormalState; }));
    EXPECT_TRUE(atItsPlace());

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = clock.Main();
    event.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // from a pager or taskbar
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(d);
    EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
}

// The caption bar in the active colours while the clock has the focus and
// in the inactive ones when it loses it; the frame line around it.
TEST(CaptionWindow, DrawsItsCaptionInTheColoursOfItsFocus) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    const std::vector<std::pair<int, int>> captionPoints{{2, 2}, {66, 3}, {130, 14}};
    auto captionIs = [&](int r, int g, int b) {
        for (const auto& [x, y] : captionPoints) {
            if (!Near(WindowPixel(clock, x, y), r, g, b)) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(Eventually([&] { return captionIs(153, 180, 209); }));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {132, 144}, {0, 80}}) {
        const Pixel p = WindowPixel(clock, x, y);
        EXPECT_TRUE(Near(p, 100, 100, 100)) << x << "," << y << ": " << int(p.r);
    }
    // The caption's dots: dark pixels in the bar's lower half.
    int dark = 0;
    for (int x = 3; x < 100; ++x) {
        for (int y = 8; y < 15; ++y) {
            const Pixel p = WindowPixel(clock, x, y);
            dark += p.r < 80 && p.g < 80 && p.b < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20) << "the dotted caption is drawn";

    // Another window takes the focus, and gives it back.
    Display* d = clock.Connection();
    const Window other =
        XCreateSimpleWindow(d, DefaultRootWindow(d), 400, 100, 60, 60, 0, 0, 0xFFFFFF);
    XMapWindow(d, other);
    XSync(d, False);
    clock.Xdotool({"windowactivate", "--sync", std::to_string(other)});
    EXPECT_TRUE(Eventually([&] { return captionIs(191, 205, 219); }));
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    EXPECT_TRUE(Eventually([&] { return captionIs(153, 180, 209); }));
    XDestroyWindow(d, other);
    XSync(d, False);
}

// A left drag on the caption moves the window by exactly the pointer's way,
// handed to openbox through _NET_WM_MOVERESIZE, or done by the program
// itself where no window manager runs and under window managers that offer
// no such move: bspwm, which gives the window a border of its own, and
// awesome, which reparents it into a frame with a border.
TEST(CaptionWindow, DraggingTheCaptionMovesTheWindowByThePointersWay) {
    struct Case {
        const char* name;
        std::vector<std::string> windowManager;  // none when empty
        bool movesOnRequest;                     // lists _NET_WM_MOVERESIZE
        int dx, dy;
    };
    const std::vector<Case> cases{
        {"openbox", {"openbox"}, true, 100, 50},
        {"no window manager", {}, false, 100, 50},
        {"bspwm", {"bspwm", "-c", "/dev/null"}, false, 0, 100},
        {"bspwm", {"bspwm", "-c", "/dev/null"}, false, 100, 50},
        {"awesome", {"awesome", "-c", "/etc/xdg/awesome/rc.lua"}, false, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        RunningClock clock(UnderWindowManager{c.windowManager}, {});
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        Display* d = clock.Connection();
        const std::vector<long> supported =
            clock.CardinalProperty(DefaultRootWindow(d), "_NET_SUPPORTED");
        const Atom moveResize = XInternAtom(d, "_NET_WM_MOVERESIZE", False);
        EXPECT_EQ(std::count(supported.begin(), supported.end(), static_cast<long>(moveResize)),
                  c.movesOnRequest ? 1 : 0);
        // The window manager may still be placing the window: the drag
        // starts once it rests.
        RunningClock::Geometry frame0{};
        EXPECT_TRUE(Eventually([&] {
            const auto before = clock.RootGeometry(clock.Frame());
            SleepMs(100);
            frame0 = clock.RootGeometry(clock.Frame());
            return frame0.x == before.x && frame0.y == before.y && clock.Handled();
        }));
        const auto client0 = clock.RootGeometry(clock.Client());
        clock.Xdotool({"mousemove", "--window", std::to_string(clock.Main()), "60", "8"});
        Window root = 0;
        Window child = 0;
        int px = 0;
        int py = 0;
        int wx = 0;
        int wy = 0;
        unsigned mask = 0;
        XQueryPointer(d, DefaultRootWindow(d), &root, &child, &px, &py, &wx, &wy, &mask);
        clock.Xdotool({"mousedown", "1"});
        // The program has taken the press and started the move, by itself
        // or through the window manager; the moves are spaced a little, as
        // a hand makes them.
        ASSERT_TRUE(clock.Handled());
        for (int step = 1; step <= 5; ++step) {
            clock.Xdotool({"mousemove", std::to_string(px + c.dx * step / 5),
                           std::to_string(py + c.dy * step / 5)});
            SleepMs(50);
        }
        clock.Xdotool({"mouseup", "1"});
        EXPECT_TRUE(Eventually([&] {
            const auto frame = clock.RootGeometry(clock.Frame());
            return frame.x == frame0.x + c.dx && frame.y == frame0.y + c.dy;
        })) << clock.RootGeometry(clock.Frame()).x - frame0.x
            << "," << clock.RootGeometry(clock.Frame()).y - frame0.y;
        const auto client = clock.RootGeometry(clock.Client());
        EXPECT_EQ(client.x, client0.x + c.dx);
        EXPECT_EQ(client.y, client0.y + c.dy);
        // The menu opens centred on the pointer in the moved window: the
        // form knows where its client area went.
        clock.Click(20, 20, 3);
        std::vector<Window> menus;
        EXPECT_TRUE(Eventually([&] {
            menus = clock.MappedOfType("_NET_WM_WINDOW_TYPE_POPUP_MENU");
            return !menus.empty();
        }));
        if (!menus.empty()) {
            const auto menu = clock.RootGeometry(menus[0]);
            // Kept on the screen where the pointer is too near its left.
            EXPECT_NEAR(menu.x, std::max(0, client.x + 20 - menu.width / 2), 1);
            EXPECT_EQ(menu.y, client.y + 20);
        }
    }
}

TEST(CaptionWindow, ARightClickOnTheCaptionOrTheFrameOpensNothing) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{60, 8}, {0, 70}}) {
        clock.Xdotool({"mousemove", "--window", std::to_string(clock.Main()), std::to_string(x),
                       std::to_string(y)});
        clock.Xdotool({"click", "3"});
        // A menu would show while the click is handled.
        ASSERT_TRUE(clock.Handled());
        EXPECT_TRUE(clock.MappedOfType("_NET_WM_WINDOW_TYPE_POPUP_MENU").empty()) << x << "," << y;
        EXPECT_EQ(clock.RootGeometry(clock.Frame()).x, 37);
    }
}

// Closing as the window manager offers it ends the program with 0: openbox
// binds Alt+F4, and a taskbar asks through _NET_CLOSE_WINDOW.
TEST(CaptionWindow, AltF4AndTheTaskbarsCloseEndTheProgram) {
    {
        RunningClock clock;
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
        clock.Xdotool({"key", "alt+F4"});
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
    }
    {
        RunningClock clock;
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        Display* d = clock.Connection();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = clock.Main();
        event.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2;  // from a pager or taskbar
        XSendEvent(d, DefaultRootWindow(d), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(d);
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
    }
}

TEST(CaptionWindow, TheWindowManagerMinimisesIt) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.Xdotool({"windowminimize", "--sync", std::to_string(clock.Main())});
    EXPECT_TRUE(Eventually([&] {
        const std::vector<long> state = clock.CardinalProperty(clock.Main(), "WM_STATE");
        return !state.empty() && state[0] == IconicState;
    }));
}

}  // namespace
}  // namespace teklo::testing

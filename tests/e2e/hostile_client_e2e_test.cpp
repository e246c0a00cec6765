#include <gtest/gtest.h>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_waits.h"
#include "tests/e2e/running_clock.h"

namespace teklo::testing {
namespace {

// What another client does to one of the clock's windows. The test's own
// connection is that client: X lets any client unmap or destroy any window.
enum class Act { Unmap, Destroy };

void Do(Act act, Display* d, Window window) {
    if (act == Act::Unmap) {
        XUnmapWindow(d, window);
    } else {
        XDestroyWindow(d, window);
    }
    XSync(d, False);
}

// The menu ends as dismissed when another client takes its window away:
// a menu opens again, and Ctrl+X ends the clock with 0.
TEST(HostileClient, AMenuWhoseWindowIsTakenAwayClosesAsDismissed) {
    struct Case {
        const char* name;
        Act act;
    };
    const Case cases[] = {{"menu unmapped", Act::Unmap}, {"menu destroyed", Act::Destroy}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningClock clock;
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
        clock.Click(60, 100, 3);
        const Window menu = clock.WaitForMenu();
        ASSERT_NE(menu, 0u);
        Do(c.act, clock.Connection(), menu);
        ASSERT_TRUE(clock.Handled()) << clock.Output();
        EXPECT_TRUE(WaitUntil([&] { return clock.OurMenus().empty(); }));
        clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
        clock.Click(60, 100, 3);
        EXPECT_NE(clock.WaitForMenu(), 0u) << "a menu opens again";
        clock.Xdotool({"key", "Escape"});
        EXPECT_TRUE(WaitUntil([&] { return clock.OurMenus().empty(); }));
        clock.Xdotool({"key", "ctrl+x"});
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
    }
}

// A run-time error box whose window another client takes away closes as
// dismissed: the clock takes input again. With no descriptor to spare the
// first paint cannot open the JPEG library for one of its pictures, and
// the error opens a box.
TEST(HostileClient, AnErrorBoxWhoseWindowIsTakenAwayClosesAsDismissed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime takes descriptors of its own: the program cannot "
                    "start with six";
#endif
    struct Case {
        const char* name;
        Act act;
    };
    const Case cases[] = {{"box unmapped", Act::Unmap}, {"box destroyed", Act::Destroy}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningClock clock({}, true, "", {}, "640x900", 24, {"prlimit", "--nofile=6", "--"});
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        std::vector<Window> boxes;
        ASSERT_TRUE(WaitUntil([&] { return !(boxes = clock.OurBoxes()).empty(); }))
            << clock.Output();
        for (const Window box : boxes) {
            Do(c.act, clock.Connection(), box);
        }
        ASSERT_TRUE(clock.Handled()) << clock.Output();
        clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
        clock.Xdotool({"key", "ctrl+x"});
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
    }
}

// The clock's top-level window or its client area destroyed by another
// client is the end of the program: it says so and ends with 1.
TEST(HostileClient, TheMainWindowDestroyedEndsTheClockWithOne) {
    struct Case {
        const char* name;
        bool topLevel;
    };
    const Case cases[] = {{"top-level window", true}, {"client area", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningClock clock;
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        Do(Act::Destroy, clock.Connection(), c.topLevel ? clock.Main() : clock.Client());
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 1) << clock.Output();
        EXPECT_NE(clock.Output().find("teklo: the main window was destroyed"), std::string::npos)
            << clock.Output();
    }
}

// A tooltip window destroyed while it shows is made again at the next
// showing.
TEST(HostileClient, ATooltipWhoseWindowIsDestroyedShowsAgain) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    clock.MoveTo(60, 100);
    std::vector<Window> tooltips;
    ASSERT_TRUE(WaitUntil(
        [&] { return !(tooltips = clock.MappedOfType("_NET_WM_WINDOW_TYPE_TOOLTIP")).empty(); }));
    Do(Act::Destroy, clock.Connection(), tooltips.front());
    ASSERT_TRUE(clock.Handled()) << clock.Output();
    // Out of the window and back onto the picture.
    clock.MoveTo(300, 300);
    ASSERT_TRUE(clock.Handled()) << clock.Output();
    clock.MoveTo(60, 100);
    EXPECT_TRUE(WaitUntil([&] { return clock.MappedTooltips() > 0; })) << "the tooltip shows";
    EXPECT_TRUE(clock.Process().Running()) << clock.Output();
}

// Another client names one of the clock's windows as the settings manager
// and announces it: the window keeps its input, so a right click opens
// the menu, F3 picks skin 3, the window manager's pings are answered and
// Ctrl+X ends the clock with 0.
TEST(HostileClient, AWindowOfTheClockNamedAsTheSettingsManagerKeepsItsInput) {
    struct Case {
        const char* name;
        bool topLevel;
    };
    const Case cases[] = {{"client area named", false}, {"top-level window named", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningClock clock;
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        Display* d = clock.Connection();
        const Window root = DefaultRootWindow(d);
        const Window named = c.topLevel ? clock.Main() : clock.Client();
        const Atom selection = XInternAtom(d, "_XSETTINGS_S0", False);
        XSetSelectionOwner(d, selection, named, CurrentTime);
        XEvent announce{};
        announce.xclient.type = ClientMessage;
        announce.xclient.window = root;
        announce.xclient.message_type = XInternAtom(d, "MANAGER", False);
        announce.xclient.format = 32;
        announce.xclient.data.l[0] = CurrentTime;
        announce.xclient.data.l[1] = static_cast<long>(selection);
        announce.xclient.data.l[2] = static_cast<long>(named);
        XSendEvent(d, root, False, StructureNotifyMask, &announce);
        XSync(d, False);
        EXPECT_TRUE(clock.Handled()) << "the pings are answered";
        clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
        clock.Click(60, 100, 3);
        EXPECT_NE(clock.WaitForMenu(), 0u) << "the menu opens";
        clock.Xdotool({"key", "Escape"});
        EXPECT_TRUE(WaitUntil([&] { return clock.OurMenus().empty(); }));
        clock.Xdotool({"key", "F3"});
        EXPECT_TRUE(WaitUntil([&] { return clock.ShownSkin() == 3; })) << "F3 picks skin 3";
        clock.Xdotool({"key", "ctrl+x"});
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
    }
}

}  // namespace
}  // namespace teklo::testing

#include <gtest/gtest.h>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xatom.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_waits.h"
#include "tests/e2e/repaint_watch.h"
#include "tests/e2e/running_clock.h"

namespace teklo::testing {
namespace {

// The time text's band of skin 1.
std::vector<Pixel> TextBand(const RunningClock& clock) {
    return clock.Capture(14, 32, 110, 29);
}

// Whether the time text moves on within `timeoutMs`: the clock still ticks.
bool Ticks(const RunningClock& clock, int timeoutMs = kDeadlineMs) {
    const std::vector<Pixel> before = TextBand(clock);
    return WaitUntil([&] { return !Same(before, TextBand(clock)); }, timeoutMs);
}

bool Viewable(const RunningClock& clock) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(clock.Connection(), clock.Client(), &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// A window manager that goes away, by replacement or by its end, leaves the
// clock's window mapped (it is in the manager's save-set) and the clock
// ticking; the end signal still ends it with 0.
TEST(ClockFaults, TheClockGoesOnWhenTheWindowManagerIsReplacedOrEnds) {
    enum class Way { Replaced, Terminated, Killed };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {{"openbox --replace", Way::Replaced},
                          {"openbox ends on SIGTERM", Way::Terminated},
                          {"openbox killed", Way::Killed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningClock clock;
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        const Window oldFrame = clock.Frame();
        ASSERT_NE(oldFrame, clock.Main()) << "openbox framed the window";
        ChildProcess successor;
        if (c.way == Way::Replaced) {
            successor = ChildProcess({"openbox", "--replace"}, {clock.Session().DisplayEnv()});
        } else {
            clock.Session().WindowManager().Signal(c.way == Way::Killed ? SIGKILL : SIGTERM);
        }
        EXPECT_NE(clock.Session().WindowManager().Wait(kDeadlineMs), -1) << "the old manager left";
        if (c.way == Way::Replaced) {
            // The successor frames the window anew.
            EXPECT_TRUE(WaitUntil(
                [&] { return clock.Frame() != oldFrame && clock.Frame() != clock.Main(); }));
            EXPECT_TRUE(successor.Running());
        } else {
            // Without a manager the window is the root's child again.
            EXPECT_TRUE(WaitUntil([&] { return clock.Frame() == clock.Main(); }));
        }
        // Read-outs of an unmapped window would fail, so this one ends the case.
        ASSERT_TRUE(WaitUntil([&] { return Viewable(clock); })) << "the window is mapped";
        EXPECT_TRUE(Ticks(clock)) << "the time text did not change";
        EXPECT_TRUE(clock.Process().Running()) << clock.Output();
        clock.Process().Signal(SIGTERM);
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
    }
}

// The server going away while the menu holds its grabs or a tooltip is up
// ends the program with 1 and its message at once, whether the server
// ends in order or is killed.
TEST(ClockFaults, TheServerGoingAwayWithTheMenuOrATooltipUpEndsWithOne) {
    enum class Up { Menu, Tooltip };
    struct Case {
        const char* name;
        Up up;
        int signal;
    };
    const Case cases[] = {{"menu open, server terminated", Up::Menu, SIGTERM},
                          {"menu open, server killed", Up::Menu, SIGKILL},
                          {"tooltip up, server terminated", Up::Tooltip, SIGTERM},
                          {"tooltip up, server killed", Up::Tooltip, SIGKILL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningClock clock;
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
        if (c.up == Up::Menu) {
            clock.Click(60, 100, 3);
            ASSERT_TRUE(clock.WaitForMenu() != 0);
        } else {
            // Resting on the skin picture brings its tooltip after half a second.
            clock.MoveTo(60, 100);
            ASSERT_TRUE(WaitUntil([&] { return clock.MappedTooltips() > 0; }));
        }
        clock.DropConnection();
        clock.Session().Server().Signal(c.signal);
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 1) << clock.Output();
        EXPECT_NE(clock.Output().find("teklo: the connection to the X server was lost"),
                  std::string::npos)
            << clock.Output();
    }
}

// A clock stopped for five seconds and continued shows the current time at
// once and then goes on at one repaint a second: no burst of the ticks it
// missed. The counts come from the server's own time stamps, so a slow test
// process on a loaded machine cannot bunch them up or spread them out.
TEST(ClockFaults, AfterStopAndContinueItCatchesUpOnceAndTicksOnceASecond) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    // A skin picked with F1: the hint stops blinking, so only the time
    // text repaints once it is gone.
    clock.Xdotool({"mousemove", "630", "890"});
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    clock.Xdotool({"key", "F1"});
    ASSERT_TRUE(clock.Handled());
    ASSERT_TRUE(WaitUntil([&] { return !clock.HintShows(); }));
    RepaintWatch watch(clock.Session().Display(), clock.Client());
    ASSERT_TRUE(watch.Usable());

    // Steady ticking: three seconds of the server's clock hold one to four
    // repaints, one per change of the second (a tick that falls in the same
    // second of the wall clock as the one before changes nothing); it also
    // tells how many rectangles one has.
    const Time steadyFrom = watch.ServerTime();
    const auto steady = Repaints(watch.CollectSpan(steadyFrom, 3000));
    ASSERT_GE(steady.size(), 1u) << Describe(steady, steadyFrom);
    ASSERT_LE(steady.size(), 4u) << Describe(steady, steadyFrom);
    std::size_t biggest = 0;
    for (const auto& r : steady) {
        biggest = std::max(biggest, r.size());
    }

    // Stopped just after a tick, for a little over five seconds of the
    // server's clock: it continues just after a tick's turn, a second
    // before the next turn, so a clock that did not make up the missed
    // tick would show nothing new for most of a second.
    const auto ticked =
        watch.CollectUntil([](const std::vector<Drawn>& d) { return !d.empty(); }, kDeadlineMs);
    ASSERT_FALSE(ticked.empty()) << "the clock ticks";
    const Time tick = ticked.back().time;
    const Time stopped = watch.Stamp([&](Display*) { clock.Process().Signal(SIGSTOP); });
    const auto whileStopped = Repaints(watch.CollectSpan(tick, 5050));
    const std::vector<Pixel> frozen = TextBand(clock);
    const Time resumed = watch.Stamp([&](Display*) { clock.Process().Signal(SIGCONT); });
    // The missed tick is made up at once: the first wakeup after SIGCONT
    // fires the overdue tick and paints it before the program reads the
    // pings sent after the signal. A clock that waited for the next tick's
    // turn would answer them first. This holds however long a loaded
    // machine keeps the program waiting for the processor.
    ASSERT_TRUE(clock.Handled());
    const auto caughtUp = Repaints(watch.Collect());
    EXPECT_FALSE(caughtUp.empty())
        << "nothing drawn before the pings after SIGCONT were answered; drawn while stopped "
           "(stopped at "
        << static_cast<long>(stopped - tick)
        << " ms after the tick): " << Describe(whileStopped, tick);
    std::vector<Drawn> drawnAfter;
    for (const auto& r : caughtUp) {
        drawnAfter.insert(drawnAfter.end(), r.begin(), r.end());
    }
    for (const Drawn& d : watch.CollectSpan(resumed, 3000)) {
        drawnAfter.push_back(d);
    }
    std::erase_if(drawnAfter,
                  [&](const Drawn& d) { return d.time < resumed || d.time - resumed >= 3000; });
    const auto after = Repaints(drawnAfter);
    const std::string seen = Describe(after, resumed);

    // Then one tick a second follows: within three seconds the catch-up and
    // at most three more.
    ASSERT_FALSE(after.empty()) << "no repaint after SIGCONT";
    EXPECT_GE(after.size(), 2u) << seen;
    EXPECT_LE(after.size(), 4u) << seen;
    // One repaint shows one tick: a steady tick changes the seconds alone,
    // and the catch-up may change the minutes and hours too, one rectangle
    // each; the five ticks missed, painted one after another, would give
    // five.
    for (const auto& r : after) {
        EXPECT_LE(r.size(), biggest + 2)
            << "a burst of repaints at " << r.front().time - resumed << " ms";
    }
    EXPECT_FALSE(Same(frozen, TextBand(clock))) << "the time moved on";
    clock.Process().Signal(SIGTERM);
    EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
}

// With six descriptors (the standard three, the connection, the end
// signals and the file watch) nothing more can be opened: a picture cannot
// be decoded, a face not yet opened cannot be had, and the error box
// may not get the font it needs either. Every skin is picked in turn and
// each box closed: a report the box cannot show goes to standard error,
// and the clock carries on and ends as asked.
TEST(ClockFaults, WithNoDescriptorLeftAReportThatCannotBeShownGoesToStandardError) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime takes descriptors of its own: the program cannot "
                    "start with six";
#endif
    RunningClock clock({}, true, "", {}, "640x900", 24, {"prlimit", "--nofile=6", "--"});
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    for (int k : {2, 3, 4, 5, 6, 7, 8, 9, 10, 1}) {
        SCOPED_TRACE("F" + std::to_string(k));
        clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
        clock.Xdotool({"key", "F" + std::to_string(k)});
        ASSERT_TRUE(clock.Handled()) << clock.Output();
        // Closing a box over the window may bring the next, when the
        // repaint below it fails again.
        for (const Window box : clock.OurBoxes()) {
            clock.SendDeleteWindow(box);
        }
        ASSERT_TRUE(clock.Handled()) << clock.Output();
        ASSERT_TRUE(clock.Process().Running()) << clock.Output();
    }
    EXPECT_NE(clock.Output().find("Teklo Годинник: "), std::string::npos)
        << "a report went to standard error: " << clock.Output();
    EXPECT_EQ(clock.Output().find("terminate called"), std::string::npos) << clock.Output();
    clock.Process().Signal(SIGTERM);
    EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
}

}  // namespace
}  // namespace teklo::testing

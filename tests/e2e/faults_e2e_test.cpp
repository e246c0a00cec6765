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
#include "tests/e2e/running_clock.h"

namespace teklo::testing {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The time text's band of skin 1.
std::vector<Pixel> TextBand(const RunningClock& clock) {
    return clock.Capture(14, 32, 110, 29);
}

// Whether the time text moves on within `timeoutMs`: the clock still ticks.
bool Ticks(const RunningClock& clock, int timeoutMs = 2500) {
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
        EXPECT_NE(clock.Session().WindowManager().Wait(5000), -1) << "the old manager left";
        if (c.way == Way::Replaced) {
            // The successor frames the window anew.
            EXPECT_TRUE(WaitUntil(
                [&] { return clock.Frame() != oldFrame && clock.Frame() != clock.Main(); }, 5000));
            EXPECT_TRUE(successor.Running());
        } else {
            // Without a manager the window is the root's child again.
            EXPECT_TRUE(WaitUntil([&] { return clock.Frame() == clock.Main(); }, 5000));
        }
        // Read-outs of an unmapped window would fail, so this one ends the case.
        ASSERT_TRUE(WaitUntil([&] { return Viewable(clock); }, 5000)) << "the window is mapped";
        EXPECT_TRUE(Ticks(clock)) << "the time text did not change";
        EXPECT_TRUE(clock.Process().Running()) << clock.Output();
        clock.Process().Signal(SIGTERM);
        EXPECT_EQ(clock.Process().Wait(3000), 0) << clock.Output();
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
            ASSERT_TRUE(clock.WaitForMenu(2000) != 0);
        } else {
            // Resting on the skin picture brings its tooltip after half a second.
            clock.MoveTo(60, 100);
            ASSERT_TRUE(WaitUntil([&] { return clock.MappedTooltips() > 0; }, 2000));
        }
        clock.DropConnection();
        const auto start = SteadyClock::now();
        clock.Session().Server().Signal(c.signal);
        EXPECT_EQ(clock.Process().Wait(3000), 1) << clock.Output();
        EXPECT_LT(MsSince(start), 2000);
        EXPECT_NE(clock.Output().find("teklo: the connection to the X server was lost"),
                  std::string::npos)
            << clock.Output();
    }
}

// Every drawing into a window as the DAMAGE extension reports it, stamped
// with the server's time: the clock draws into its back buffer and copies
// the changed area onto the window, so each repaint shows as one or a few
// raw rectangles at one moment.
class RepaintWatch {
  public:
    RepaintWatch(const std::string& displayName, Window window)
        : m_display(XOpenDisplay(displayName.c_str())) {
        int errorBase = 0;
        if (m_display == nullptr || !XDamageQueryExtension(m_display, &m_eventBase, &errorBase)) {
            return;
        }
        m_damage = XDamageCreate(m_display, window, XDamageReportRawRectangles);
        // A window of our own whose property changes tell the server's time.
        m_own = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(m_display, m_own, PropertyChangeMask);
        XSync(m_display, False);
    }
    // Closing the connection frees the damage object; it is gone already
    // once the watched window is.
    ~RepaintWatch() {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    RepaintWatch(const RepaintWatch&) = delete;
    RepaintWatch& operator=(const RepaintWatch&) = delete;

    bool Usable() const { return m_damage != 0; }

    // The server's time now.
    Time ServerTime() {
        XChangeProperty(m_display, m_own, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
        for (;;) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == PropertyNotify && event.xproperty.window == m_own) {
                return event.xproperty.time;
            }
            Keep(event);
        }
    }

    // The server times of the rectangles drawn since the last call, after
    // waiting `ms` for more.
    std::vector<Time> Collect(int ms) {
        const auto start = SteadyClock::now();
        do {
            XSync(m_display, False);
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                Keep(event);
            }
            SleepMs(5);
        } while (MsSince(start) < ms);
        return std::exchange(m_drawn, {});
    }

  private:
    void Keep(const XEvent& event) {
        if (event.type == m_eventBase + XDamageNotify) {
            m_drawn.push_back(reinterpret_cast<const XDamageNotifyEvent&>(event).timestamp);
        }
    }

    Display* m_display;
    int m_eventBase = 0;
    Damage m_damage = 0;
    Window m_own = 0;
    std::vector<Time> m_drawn;
};

// Drawn rectangles less than 50 ms apart belong to one repaint; its size
// is the number of rectangles.
std::vector<std::vector<Time>> Repaints(const std::vector<Time>& drawn) {
    std::vector<std::vector<Time>> repaints;
    for (const Time t : drawn) {
        if (repaints.empty() || t - repaints.back().back() >= 50) {
            repaints.emplace_back();
        }
        repaints.back().push_back(t);
    }
    return repaints;
}

std::string Describe(const std::vector<std::vector<Time>>& repaints, Time origin) {
    std::string text;
    for (const auto& r : repaints) {
        text += std::to_string(static_cast<long>(r.front() - origin)) + " ms (" +
                std::to_string(r.size()) + ") ";
    }
    return text;
}

// A clock stopped for five seconds and continued shows the current time at
// once and then goes on at one repaint a second: no burst of the ticks it
// missed. The counts come from the server's own time stamps, so a slow test
// process on a loaded machine cannot bunch them up or spread them out.
TEST(ClockFaults, AfterStopAndContinueItCatchesUpOnceAndTicksOnceASecond) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    // The hint clicked: it stops blinking, so only the time text repaints.
    clock.Click(10, 8);
    clock.Xdotool({"mousemove", "630", "890"});
    SleepMs(1500);
    RepaintWatch watch(clock.Session().Display(), clock.Client());
    ASSERT_TRUE(watch.Usable());
    watch.Collect(0);

    // Steady ticking: three seconds hold two to four repaints, one per
    // change of the second; it also tells how many rectangles one has.
    const Time steadyFrom = watch.ServerTime();
    const auto steady = Repaints(watch.Collect(3000));
    ASSERT_GE(steady.size(), 2u) << Describe(steady, steadyFrom);
    ASSERT_LE(steady.size(), 4u) << Describe(steady, steadyFrom);
    std::size_t biggest = 0;
    for (const auto& r : steady) {
        biggest = std::max(biggest, r.size());
    }

    clock.Process().Signal(SIGSTOP);
    SleepMs(5000);
    watch.Collect(0);
    const std::vector<Pixel> frozen = TextBand(clock);
    const Time resumed = watch.ServerTime();
    clock.Process().Signal(SIGCONT);
    std::vector<Time> drawn = watch.Collect(3300);
    std::erase_if(drawn, [&](Time t) { return t < resumed || t - resumed > 3000; });
    const auto after = Repaints(drawn);
    const std::string seen = Describe(after, resumed);

    // The missed tick is made up at once (a few milliseconds on an idle
    // machine; waiting for the next tick's turn would take up to a second),
    // then one tick a second follows: within three seconds the catch-up and
    // at most three more.
    ASSERT_FALSE(after.empty()) << "no repaint after SIGCONT";
    EXPECT_LT(after.front().front() - resumed, 500u) << seen;
    EXPECT_GE(after.size(), 2u) << seen;
    EXPECT_LE(after.size(), 4u) << seen;
    // One repaint shows one tick: a steady tick changes the seconds alone,
    // and the catch-up may change the minutes and hours too, one rectangle
    // each; the five ticks missed, painted one after another, would give
    // five.
    for (const auto& r : after) {
        EXPECT_LE(r.size(), biggest + 2) << "a burst of repaints at " << r.front() - resumed << " ms";
    }
    EXPECT_FALSE(Same(frozen, TextBand(clock))) << "the time moved on";
    clock.Process().Signal(SIGTERM);
    EXPECT_EQ(clock.Process().Wait(3000), 0) << clock.Output();
}

}  // namespace
}  // namespace teklo::testing

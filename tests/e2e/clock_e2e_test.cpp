#include <gtest/gtest.h>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "art/jpeg_decoder.h"
#include "art/picture_streams.h"
#include "art/text_fields.h"
#include "tests/e2e/e2e_waits.h"
#include "tests/e2e/repaint_watch.h"
#include "tests/e2e/running_clock.h"
#include "tests/support/block_difference.h"

namespace teklo::testing {
namespace {

// The rightmost column of skin 1's black band that holds white text: the
// time text's right edge.
int TextRightEdge(const RunningClock& clock) {
    const std::vector<Pixel> band = clock.Capture(0, 34, 128, 26);
    int right = -1;
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 128; ++x) {
            const Pixel& p = band[static_cast<std::size_t>(y * 128 + x)];
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                right = std::max(right, x);
            }
        }
    }
    return right;
}

// The rows of skin 1's black band (6 to 122, 31 to 63, inside its edges)
// with white text in them: how high the text is drawn.
int TextInkHeight(const RunningClock& clock) {
    const std::vector<Pixel> band = clock.Capture(6, 31, 116, 33);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < 33; ++y) {
        for (int x = 0; x < 116; ++x) {
            const Pixel& p = band[static_cast<std::size_t>(y * 116 + x)];
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    return top < 0 ? 0 : bottom + 1 - top;
}

std::vector<Pixel> TextBand(const RunningClock& clock) {
    return clock.Capture(14, 32, 110, 29);
}

// Whether the process has a file whose path holds `part` mapped.
bool MapsFile(pid_t pid, const std::string& part) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Libraries the clock needs only now and then are not kept mapped: the
// JPEG decoder once the pictures are on the server, XRandR until a popup
// is placed.
TEST(ClockWindow, KeepsNoLibraryMappedThatItDoesNotUseNow) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    const pid_t pid = clock.Process().Pid();
    ASSERT_TRUE(WaitUntil([&] { return TextRightEdge(clock) != -1; })) << "the skin is drawn";
    EXPECT_TRUE(WaitUntil([&] { return !MapsFile(pid, "libjpeg"); }))
        << "libjpeg is still mapped after the first frame";
    EXPECT_FALSE(MapsFile(pid, "libXrandr")) << "no popup was placed";
}

// HarfBuzz and FriBidi are loaded only for a text that needs shaping: a
// clock in uk_UA, whose time is digits and whose menu and hint are
// Cyrillic, never maps them; one in ks_IN, whose designator is Arabic,
// does.
TEST(ClockWindow, MapsTheShapingLibrariesOnlyForATextThatNeedsShaping) {
    struct Case {
        const char* locale;
        bool mapped;
    };
    const Case cases[] = {{"uk_UA.UTF-8", false}, {"ks_IN.UTF-8", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        RunningClock clock({std::string("LC_ALL=") + c.locale});
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        const pid_t pid = clock.Process().Pid();
        ASSERT_TRUE(WaitUntil([&] { return TextRightEdge(clock) != -1; })) << "the time is drawn";
        const std::vector<Pixel> first = TextBand(clock);
        ASSERT_TRUE(WaitUntil([&] { return !Same(first, TextBand(clock)); }))
            << "the next second is drawn";
        EXPECT_EQ(MapsFile(pid, "libharfbuzz"), c.mapped);
        EXPECT_EQ(MapsFile(pid, "libfribidi"), c.mapped);
        EXPECT_EQ(clock.Output(), "");
    }
}

// A HarfBuzz that lacks its functions leaves the clock drawing its texts
// unshaped: it says so once, keeps no shaping library mapped and draws
// every second.
TEST(ClockWindow, DrawsUnshapedWhenTheShapingLibrariesCannotBeUsed) {
    RunningClock clock({"LC_ALL=ks_IN.UTF-8", std::string("LD_LIBRARY_PATH=") +
                                                  TEKLO_STAND_IN_HARFBUZZ_WITHOUT_FUNCTIONS});
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    ASSERT_TRUE(WaitUntil([&] { return TextRightEdge(clock) != -1; })) << "the time is drawn";
    // Two seconds drawn after the first, each measuring and drawing the
    // designator anew.
    for (int second = 0; second < 2; ++second) {
        const std::vector<Pixel> before = TextBand(clock);
        ASSERT_TRUE(WaitUntil([&] { return !Same(before, TextBand(clock)); }))
            << "the next second is drawn";
    }
    const pid_t pid = clock.Process().Pid();
    EXPECT_FALSE(MapsFile(pid, "libharfbuzz"));
    EXPECT_FALSE(MapsFile(pid, "libfribidi"));
    const std::string output = clock.Output();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(output.rfind("teklo: ", 0), 0u) << output;
    EXPECT_NE(output.find("libharfbuzz.so.0"), std::string::npos) << output;
    EXPECT_TRUE(clock.Process().Running());
}

TEST(ClockWindow, OpensAtItsPlaceWithItsNameClassIconAndFixedSize) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    const auto frame = clock.RootGeometry(clock.Frame());
    EXPECT_EQ(frame.x, 37);
    EXPECT_EQ(frame.y, 416);
    EXPECT_EQ(frame.width, 133) << "nothing but the drawn frame around the client";
    EXPECT_EQ(frame.height, 145);
    const auto client = clock.RootGeometry(clock.Client());
    EXPECT_EQ(client.x, 38);
    EXPECT_EQ(client.y, 432) << "below the drawn caption bar";
    EXPECT_EQ(client.width, 131);
    EXPECT_EQ(client.height, 128);

    const Window main = clock.Main();
    for (const char* name : {"_NET_WM_NAME", "WM_NAME", "_NET_WM_ICON_NAME", "WM_ICON_NAME"}) {
        EXPECT_EQ(clock.StringProperty(main, name), "Teklo Годинник") << name;
    }
    EXPECT_EQ(clock.ClassOf(main), (std::vector<std::string>{"teklo", "Teklo"}));
    EXPECT_EQ(clock.CardinalProperty(main, "_NET_WM_PID"),
              std::vector<long>{clock.Process().Pid()});

    // The group leader stands for the program with its title.
    XWMHints* hints = XGetWMHints(clock.Connection(), main);
    ASSERT_NE(hints, nullptr);
    ASSERT_TRUE(hints->flags & WindowGroupHint);
    const Window leader = hints->window_group;
    XFree(hints);
    EXPECT_EQ(clock.StringProperty(leader, "_NET_WM_NAME"), "Teklo Годинник");
    EXPECT_EQ(clock.StringProperty(leader, "WM_NAME"), "Teklo Годинник");

    // The icon at 48, 32 and 16 pixels.
    const std::vector<long> icon = clock.CardinalProperty(main, "_NET_WM_ICON");
    std::vector<long> sizes;
    for (std::size_t at = 0; at + 2 <= icon.size(); at += 2 + icon[at] * icon[at + 1]) {
        sizes.push_back(icon[at]);
        EXPECT_EQ(icon[at], icon[at + 1]);
    }
    EXPECT_EQ(sizes, (std::vector<long>{48, 32, 16}));

    // Not resizable: the smallest and the largest size are the outer size.
    XSizeHints size{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(clock.Connection(), main, &size, &supplied));
    EXPECT_TRUE(size.flags & USPosition);
    EXPECT_EQ(size.win_gravity, NorthWestGravity);
    EXPECT_EQ(size.min_width, 133);
    EXPECT_EQ(size.max_width, 133);
    EXPECT_EQ(size.min_height, 145);
    EXPECT_EQ(size.max_height, 145);
}

// Window managers that place a new window by a rule of their own: i3 offsets
// a floating window by the decoration it then leaves out, herbstluftwm's
// usual rules float a fixed-size window and place it where it overlaps
// least. The window comes to its place all the same, and stays there.
TEST(ClockWindow, OpensAtItsPlaceWhereTheWindowManagerPlacesWindowsItsOwnWay) {
    const std::vector<std::pair<const char*, UnderWindowManager>> cases{
        {"i3", {{"i3", "-c", "/dev/null"}}},
        {"herbstluftwm",
         {{"herbstluftwm", "-c", "/dev/null"},
          {{"herbstclient", "rule", "floatplacement=smart"},
           {"herbstclient", "rule", "fixedsize", "floating=on"}}}},
    };
    for (const auto& [name, windowManager] : cases) {
        SCOPED_TRACE(name);
        RunningClock clock(windowManager, {});
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        EXPECT_TRUE(WaitUntil([&] {
            const auto main = clock.RootGeometry(clock.Main());
            return main.x == 37 && main.y == 416;
        })) << clock.RootGeometry(clock.Main()).x
            << "," << clock.RootGeometry(clock.Main()).y;
        ASSERT_TRUE(clock.Handled());
        const auto main = clock.RootGeometry(clock.Main());
        EXPECT_EQ(main.x, 37);
        EXPECT_EQ(main.y, 416);
        const auto client = clock.RootGeometry(clock.Client());
        EXPECT_EQ(client.x, 38);
        EXPECT_EQ(client.y, 432);
    }
}

// On a screen of another resolution the layout is scaled by the height of
// "0" in the window font against 13 pixels; the window's place is not.
TEST(ClockWindow, ScalesItsLayoutWithTheScreenResolution) {
    struct Case {
        int dpi;
        int width, height;  // client pixels
        int left, top;      // the client's offset in the drawn frame
    };
    const Case cases[] = {{96, 131, 128, 1, 16}, {120, 161, 158, 1, 20}, {144, 202, 197, 2, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Xft.dpi " + std::to_string(c.dpi));
        RunningClock clock({}, true, "Xft.dpi:\t" + std::to_string(c.dpi) + "\n");
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        const auto client = clock.RootGeometry(clock.Client());
        EXPECT_EQ(client.width, c.width);
        EXPECT_EQ(client.height, c.height);
        const auto frame = clock.RootGeometry(clock.Frame());
        EXPECT_EQ(frame.x, 37);
        EXPECT_EQ(frame.y, 416);
        EXPECT_EQ(client.x - frame.x, c.left);
        EXPECT_EQ(client.y - frame.y, c.top);
    }
}

// Where the time text and the "Меню" hint are drawn, in client pixels.
constexpr int kBand[] = {14, 32, 110, 29};
constexpr int kHint[] = {3, 2, 34, 13};

bool InBand(const Drawn& d) {
    return d.Meets(kBand[0], kBand[1], kBand[2], kBand[3]);
}
bool InHint(const Drawn& d) {
    return d.Meets(kHint[0], kHint[1], kHint[2], kHint[3]);
}
template <typename Test>
bool Any(const std::vector<Drawn>& repaint, Test&& test) {
    return std::any_of(repaint.begin(), repaint.end(), test);
}
// How many repaints change the time text: one per tick.
int Ticks(const std::vector<Drawn>& drawn) {
    int ticks = 0;
    for (const auto& r : Repaints(drawn)) {
        ticks += Any(r, InBand) ? 1 : 0;
    }
    return ticks;
}

int Median(std::vector<long> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : static_cast<int>(values[values.size() / 2]);
}

// "Ломбіс" for the first second, then the time, renewed every second; the
// hint visible for the first second, then hidden in the first half of each
// second and shown in the second. The schedule is read from the server's
// time stamps of the repaints, so a loaded machine that delays the test
// cannot spread or bunch it up.
TEST(ClockWindow, ShowsTheTimeAfterOneSecondAndBlinksTheHint) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    RepaintWatch watch(clock.Session().Display(), clock.Client());
    ASSERT_TRUE(watch.Usable());
    // The first look once the window has been painted.
    ASSERT_TRUE(WaitUntil([&] { return clock.ShownSkin() != 0; })) << "the skin is drawn";
    const std::vector<Pixel> first = TextBand(clock);
    const bool hintAtFirst = clock.HintShows();
    // The program's timers start after its process was made: a look taken
    // less than a second after that is a look at the first second.
    if (clock.AgeMs() < 990) {
        EXPECT_TRUE(hintAtFirst) << "the hint shows in the first second";
    } else {
        std::cout << "the first look came after the first second; its hint is not checked\n";
    }

    const Time from = watch.ServerTime();
    // From here on, every repaint of the hint is one of its changes.
    auto changesSince = [from](const std::vector<Drawn>& drawn) {
        std::vector<std::vector<Drawn>> changes;
        for (auto& r : Repaints(drawn)) {
            if (r.front().time >= from && Any(r, InHint)) {
                changes.push_back(std::move(r));
            }
        }
        return changes;
    };
    const std::vector<Drawn> drawn = watch.CollectUntil(
        [&](const std::vector<Drawn>& d) { return changesSince(d).size() >= 10; }, kDeadlineMs);
    auto changes = changesSince(drawn);
    const std::string seen = Describe(Repaints(drawn), from);
    ASSERT_GE(changes.size(), 10u) << seen;
    EXPECT_FALSE(Same(first, TextBand(clock))) << "the caption gave way to the time";

    // The hint changes every half second. The time text changes only with
    // a change of the hint, every other one: a tick renews the time as it
    // hides the hint, and the show between two ticks leaves the time alone.
    // (A tick may leave the text as it is, when it falls in the same second
    // of the wall clock as the tick before.)
    std::vector<long> steps;
    int hides = -1;  // the parity of the changes that come with a tick
    bool alternates = true;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (i > 0) {
            steps.push_back(
                static_cast<long>(changes[i].front().time - changes[i - 1].front().time));
        }
        if (Any(changes[i], InBand)) {
            const int parity = static_cast<int>(i % 2);
            alternates = alternates && (hides < 0 || hides == parity);
            hides = parity;
        }
    }
    EXPECT_GE(hides, 0) << "the time text changed with the hint: " << seen;
    EXPECT_TRUE(alternates) << "the time text changes with every other change of the hint: "
                            << seen;
    EXPECT_NEAR(Median(steps), 500, 100) << seen;
    // The changes that come with a tick hide the hint: read at a moment
    // when no change came between the last one seen and the look.
    bool looked = false;
    for (int attempt = 0; attempt < 5 && !looked && hides >= 0; ++attempt) {
        const bool showsNow = clock.HintShows();
        const auto meanwhile = changesSince(watch.Collect());
        if (meanwhile.empty()) {
            const bool lastHid = static_cast<int>((changes.size() - 1) % 2) == hides;
            EXPECT_NE(showsNow, lastHid)
                << "a tick hides the hint, the change between shows it: " << seen;
            looked = true;
        }
        changes.insert(changes.end(), meanwhile.begin(), meanwhile.end());
    }
    EXPECT_TRUE(looked) << "the hint kept changing while it was looked at";
    // No repaint changes the time text without changing the hint.
    for (const auto& r : Repaints(drawn)) {
        if (r.front().time >= from && Any(r, InBand)) {
            EXPECT_TRUE(Any(r, InHint))
                << "the tick at " << static_cast<long>(r.front().time - from)
                << " ms hides the hint: " << seen;
        }
    }
}

// A click on the hint while it shows applies skin 1: the hint goes at the
// next tick and is never shown again. The click is made just after the
// hint is seen to show, and counts when the hint was not drawn again before
// the program had handled it.
TEST(ClockWindow, AClickOnTheHintStopsTheBlinking) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    RepaintWatch watch(clock.Session().Display(), clock.Client());
    ASSERT_TRUE(watch.Usable());
    // A click whose turn came just as the hint went may have missed it (a
    // hidden label takes no clicks) or stopped the blinking: then the hint
    // shows again, or never does.
    bool clicked = false;
    for (int attempt = 0; attempt < 5 && !clicked; ++attempt) {
        if (!WaitUntil([&] { return clock.HintShows(); })) {
            ASSERT_GT(attempt, 0) << "the hint never showed";
            clicked = true;
            break;
        }
        watch.Collect();
        // Seen again after the drawings read so far: any change after this
        // look shows among the next ones.
        if (!clock.HintShows()) {
            continue;
        }
        clock.Click(10, 8);
        ASSERT_TRUE(clock.Handled());
        const std::vector<Drawn> meanwhile = watch.Collect();
        clicked = !std::any_of(meanwhile.begin(), meanwhile.end(), InHint);
    }
    ASSERT_TRUE(clicked) << "the hint never stayed up until a click was handled";

    // Three ticks on: the first hides the hint, and nothing draws it again.
    const Time from = watch.ServerTime();
    const std::vector<Drawn> after =
        watch.CollectUntil([](const std::vector<Drawn>& d) { return Ticks(d) >= 3; }, kDeadlineMs);
    const auto repaints = Repaints(after);
    ASSERT_GE(Ticks(after), 3) << Describe(repaints, from);
    bool hidden = false;
    for (const auto& r : repaints) {
        if (!Any(r, InHint)) {
            continue;
        }
        EXPECT_FALSE(hidden) << "the hint drawn again at " << r.front().time - from
                             << " ms: " << Describe(repaints, from);
        hidden = true;
    }
    EXPECT_FALSE(clock.HintShows());
    EXPECT_TRUE(clock.Process().Running());
}

TEST(ClockWindow, TheClosePictureEndsOnlyOnAClickInsideIt) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    // Pressed on the picture, released outside: no click.
    clock.MoveTo(115, 9);
    clock.Xdotool({"mousedown", "1"});
    clock.MoveTo(60, 90);
    clock.Xdotool({"mouseup", "1"});
    // Pressed outside, released on the picture: no click either.
    clock.Xdotool({"mousedown", "1"});
    clock.MoveTo(115, 9);
    clock.Xdotool({"mouseup", "1"});
    ASSERT_TRUE(clock.Handled());
    EXPECT_TRUE(clock.Process().Running());
    clock.Click(115, 9);
    EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0);
}

TEST(ClockWindow, EndsWithZeroOnTheCloseRequestAndTheEndSignals) {
    struct Case {
        const char* name;
        int signal;  // 0: the window manager's close request
    };
    const Case cases[] = {
        {"close request", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningClock clock;
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        if (c.signal == 0) {
            clock.SendDeleteWindow();
        } else {
            clock.Process().Signal(c.signal);
        }
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0);
    }
}

// The state letter of a process as /proc/PID/stat gives it ('T' for
// stopped), or 0 once it is gone.
char ProcessState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t name = text.rfind(')');
    return name == std::string::npos || name + 2 >= text.size() ? 0 : text[name + 2];
}

// An end signal that comes while the program starts, before its window or
// its loop is built, ends it with 0 as a later one does, never with the
// signal's default action. The program stops itself as it opens its display
// (stop_at_display_open.c), is sent the signal while stopped and goes on.
TEST(ClockWindow, EndsWithZeroOnAnEndSignalThatComesWhileItStarts) {
    XSession session(24, {"openbox"});
    std::string sanitizer = "verify_asan_link_order=0";
    if (const char* options = std::getenv("ASAN_OPTIONS")) {
        sanitizer = std::string(options) + ":" + sanitizer;
    }
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        ChildProcess process({TEKLO_BINARY},
                             {session.DisplayEnv(), "LD_PRELOAD=" TEKLO_STOP_AT_DISPLAY_OPEN,
                              "ASAN_OPTIONS=" + sanitizer});
        WaitUntil([&] { return ProcessState(process.Pid()) == 'T' || !process.Running(); });
        ASSERT_EQ(ProcessState(process.Pid()), 'T') << "no stop at the display's opening";
        process.Signal(signal);
        process.Signal(SIGCONT);
        EXPECT_EQ(process.Wait(kDeadlineMs), 0);
    }
}

TEST(ClockWindow, EndsWithOneWithoutADisplayOrWhenTheServerGoes) {
    {
        ChildProcess process({TEKLO_BINARY}, {"DISPLAY=:9999"}, "/tmp/teklo-e2e-nodisplay.log");
        EXPECT_EQ(process.Wait(kDeadlineMs), 1);
        std::ifstream log("/tmp/teklo-e2e-nodisplay.log");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("teklo: Cannot open the X display"), std::string::npos) << text;
        std::filesystem::remove("/tmp/teklo-e2e-nodisplay.log");
    }
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.DropConnection();
    clock.Session().StopServer();
    EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 1);
    EXPECT_NE(clock.Output().find("connection to the X server was lost"), std::string::npos)
        << clock.Output();
    // Under the sanitizers nothing is reported as leaked at this end.
    EXPECT_EQ(clock.Output().find("Sanitizer"), std::string::npos) << clock.Output();
}

// The tooltip shows half a second after the pointer comes to rest and goes
// two and a half seconds later. The times are the server's: the pointer's
// move, and the repaints of the screen where the tooltip maps and where it
// leaves the root's background. The program's timers never fire early;
// how late a loaded machine lets them fire is a benchmark's figure, so the
// later bounds are wide.
TEST(ClockWindow, ATooltipShowsAfterHalfASecondAndGoesAfterTwoAndAHalf) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    RepaintWatch screen(clock.Session().Display(), DefaultRootWindow(clock.Connection()));
    ASSERT_TRUE(screen.Usable());
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(clock.Connection(), clock.Client(), DefaultRootWindow(clock.Connection()),
                          60, 100, &x, &y, &child);
    screen.Collect();
    const Time rest =
        screen.Stamp([&](Display* d) { XTestFakeMotionEvent(d, -1, x, y, CurrentTime); });

    std::vector<Window> tooltips;
    ASSERT_TRUE(WaitUntil(
        [&] { return !(tooltips = clock.MappedOfType("_NET_WM_WINDOW_TYPE_TOOLTIP")).empty(); }));
    const auto box = clock.RootGeometry(tooltips.front());
    auto inBox = [&](const Drawn& d) {
        return d.x >= box.x - 1 && d.y >= box.y - 1 && d.x + d.width <= box.x + box.width + 1 &&
               d.y + d.height <= box.y + box.height + 1 &&
               d.Meets(box.x, box.y, box.width, box.height);
    };
    ASSERT_TRUE(WaitUntil([&] { return clock.MappedTooltips() == 0; }));
    const std::vector<Drawn> drawn = screen.Collect();
    std::vector<Time> times;
    for (const auto& r : Repaints(drawn)) {
        if (Any(r, inBox)) {
            times.push_back(r.front().time);
        }
    }
    ASSERT_GE(times.size(), 2u) << "the tooltip's showing and going are drawn";
    const long shownAfter = static_cast<long>(times.front() - rest);
    const long upFor = static_cast<long>(times.back() - times.front());
    EXPECT_GE(shownAfter, 490);
    EXPECT_LE(shownAfter, 500 + 2000);
    EXPECT_GE(upFor, 2400) << "allowing for the map's own way to the server";
    EXPECT_LE(upFor, 2500 + 2000);
}

// With the pointer on the skin picture 10 pixels above the screen's bottom
// the tooltip has no room below it: it shows above the pointer and stays
// up, watched for 2 seconds of its 2.5. Moved up only as far as the screen
// asked, it covered the pointer, which then left the program's window, and
// the tooltip was withdrawn within milliseconds of each showing.
TEST(ClockWindow, ATooltipAtTheScreensBottomShowsAboveThePointerAndStays) {
    // A screen 546 rows high, whose row 536 crosses the skin picture.
    RunningClock clock({}, true, "", {}, "640x546");
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    const auto client = clock.RootGeometry(clock.Client());
    const int row = 536 - client.y;
    ASSERT_GE(row, 64) << "the skin picture crosses row 536 below the time";
    ASSERT_LT(row, 128);
    clock.MoveTo(60, row);
    const auto restedAt = std::chrono::steady_clock::now();
    std::vector<Window> tooltips;
    ASSERT_TRUE(WaitUntil(
        [&] { return !(tooltips = clock.MappedOfType("_NET_WM_WINDOW_TYPE_TOOLTIP")).empty(); }));
    const auto shownAt = std::chrono::steady_clock::now();
    const auto box = clock.RootGeometry(tooltips.front());
    EXPECT_LE(box.y + box.height, 536) << "above the pointer";
    EXPECT_GE(box.y, 0);
    // The tooltip cannot show before the pointer has rested 500 ms, and
    // goes by itself 2500 ms after it showed: watched until 2500 ms after
    // the rest began, it has been up 2 s whenever it showed, however late
    // this test saw it (and at least half a second past that).
    int observations = 0;
    while (MsSince(restedAt) < 2500 || MsSince(shownAt) < 500) {
        ASSERT_EQ(clock.MappedTooltips(), 1) << "withdrawn after " << MsSince(shownAt) << " ms";
        ++observations;
        SleepMs(10);
    }
    EXPECT_GE(observations, 2);
}

// Minimised, the clock sends the X server nothing, counted by the server's
// RECORD extension over 5 seconds, though its face goes on ticking: the
// first paint once it is restored shows a time later than the one it was
// minimised with. (A digit's glyph goes to the server when the text is
// first measured with it, so the clock first shows ten ticks, whose last
// digits are all ten.) It used to copy the time onto its unmapped window
// every second.
TEST(ClockWindow, AMinimisedClockSendsNothingAndShowsTheTimeAtOnceWhenRestored) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    RepaintWatch watch(clock.Session().Display(), clock.Client());
    ASSERT_TRUE(watch.Usable());
    ASSERT_GE(Ticks(watch.CollectUntil([](const auto& d) { return Ticks(d) >= 11; }, kDeadlineMs)),
              11);
    const std::vector<Pixel> shownBefore = TextBand(clock);

    clock.Xdotool({"windowminimize", "--sync", std::to_string(clock.Main())});
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<long> state = clock.CardinalProperty(clock.Main(), "WM_STATE");
        return !state.empty() && state[0] == IconicState;
    }));
    const std::string counted = RunAndRead(
        {TEKLO_REQUEST_COUNT, std::to_string(clock.Client()), "5"}, {clock.Session().DisplayEnv()});
    EXPECT_EQ(counted.rfind("requests 0 ", 0), 0u) << counted;

    watch.Collect();
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    const std::vector<Drawn> restored =
        watch.CollectUntil([](const auto& d) { return Ticks(d) >= 1; }, kDeadlineMs);
    ASSERT_GE(Ticks(restored), 1) << "the clock paints again once restored";
    EXPECT_FALSE(Same(shownBefore, TextBand(clock)))
        << "the first paint shows the time as it is now";
}

// The cells of the default colormap that are free now: taken one by one
// as writable cells until none is left, and given back.
int FreeCells(Display* d) {
    const Colormap colormap = DefaultColormap(d, DefaultScreen(d));
    std::vector<unsigned long> cells;
    unsigned long pixel = 0;
    while (cells.size() < 256 && XAllocColorCells(d, colormap, False, nullptr, 0, &pixel, 1)) {
        cells.push_back(pixel);
    }
    if (!cells.empty()) {
        XFreeColors(d, colormap, cells.data(), static_cast<int>(cells.size()), 0);
    }
    XSync(d, False);
    return static_cast<int>(cells.size());
}

// On an 8-bit palette screen the clock takes at most half of the free cells
// of the default colormap, also once it has drawn all ten pictures, so
// another program finds colours after it; the window manager lives on. It
// used to take every free cell (147 of 147), and openbox then crashed.
TEST(ClockWindow, OnAPaletteScreenLeavesFreeCellsForOthersAfterAllTenSkins) {
    RunningClock clock({}, true, "", {}, "640x900", 8);
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    const std::vector<Pixel> first = clock.Capture(0, 64, 128, 64);
    for (int skin = 2; skin <= 11; ++skin) {
        clock.Xdotool({"key", "F" + std::to_string(skin > 10 ? 1 : skin)});
        ASSERT_TRUE(clock.Handled());
    }
    // F1 last: the first skin again, drawn once all ten were.
    ASSERT_TRUE(WaitUntil([&] { return Same(first, clock.Capture(0, 64, 128, 64)); }));
    const int free = FreeCells(clock.Connection());
    std::cout << free << " cells free after all ten skins\n";
    EXPECT_GE(free, 32);
    EXPECT_TRUE(clock.Session().WindowManager().Running());
}

// How far the 8 x 8 blocks of `shot` (128 x 128) lie from those of
// `picture` in their mean colour, per channel on average, over the blocks
// from row 24 down that miss `skip`.
double BlockDifferenceOutside(const std::vector<Pixel>& shot, const art::PixelImage& picture,
                              const art::TextField& skip) {
    return MeanBlockDifference(
        [&](int x, int y) { return shot[static_cast<std::size_t>(y * 128 + x)]; }, picture, 24, 8,
        [&](int left, int top) {
            return left < skip.right && left + 8 > skip.left && top < skip.bottom &&
                   top + 8 > skip.top;
        });
}

// On an 8-bit DirectColor screen the focused clock shows its own colours:
// the window manager installs the clock's colormap, and through it the
// skin's picture keeps its colours outside the time's field. Through the
// default colormap's channels black came out cyan and the picture was
// washed in cyan.
TEST(ClockWindow, OnADirectColorScreenShowsThePicturesOwnColours) {
    RunningClock clock(UnderWindowManager{{"jwm"}, {}, 8, DirectColor}, {});
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    ASSERT_TRUE(WaitUntil([&] { return clock.InstalledColormap() == clock.MainColormap(); }))
        << "the window manager installs the focused clock's colormap";
    // Skin 1 at the start, and skin 7, whose colours the default colormap's
    // channels lost the most.
    for (const int skin : {1, 7}) {
        SCOPED_TRACE("skin " + std::to_string(skin));
        if (skin != 1) {
            clock.Xdotool({"key", "F" + std::to_string(skin)});
        }
        const auto decoded = art::DecodeJpeg(art::SkinPictureStream(skin), {});
        ASSERT_EQ(decoded.image.width, 128);
        const art::TextField& field = art::kSkinTextFields[static_cast<std::size_t>(skin - 1)];
        double difference = 0;
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<Pixel> shot = clock.CaptureAsShown(0, 0, 128, 128);
            difference = shot.size() == 128u * 128u
                             ? BlockDifferenceOutside(shot, decoded.image, field)
                             : 1e9;
            return difference < 4.0;
        })) << "mean block difference "
            << difference << " of 255 as shown";
        std::cout << "skin " << skin << ": mean block difference " << difference
                  << " of 255 as shown\n";
    }
}

// A new regional format in the user's locale.conf shows at the next tick:
// the tick after the file changed paints it (one tick may already have been
// under way as it changed).
TEST(ClockWindow, ALocaleChangeShowsAtTheNextTick) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("teklo-e2e-home-" + std::to_string(getpid()));
    std::filesystem::create_directories(home / ".config");
    std::ofstream(home / ".config" / "locale.conf") << "LC_TIME=C.UTF-8\n";
    RunningClock clock({"HOME=" + home.string(), "LC_ALL=", "LC_TIME=", "LANG="});
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    RepaintWatch watch(clock.Session().Display(), clock.Client());
    ASSERT_TRUE(watch.Usable());
    auto ticked = [](int n) { return [n](const std::vector<Drawn>& d) { return Ticks(d) >= n; }; };
    // Two ticks: past "Ломбіс", the time shows.
    ASSERT_GE(Ticks(watch.CollectUntil(ticked(2), kDeadlineMs)), 2);
    const int before = TextRightEdge(clock);
    const int heightBefore = TextInkHeight(clock);
    std::ofstream(home / ".config" / "locale.conf") << "LC_TIME=en_US.UTF-8\n";
    const Time written = watch.ServerTime();
    auto ticksSinceWritten = [written](const std::vector<Drawn>& drawn) {
        std::vector<Drawn> since = drawn;
        std::erase_if(since, [written](const Drawn& d) { return d.time < written; });
        return Ticks(since);
    };
    ASSERT_GE(
        ticksSinceWritten(watch.CollectUntil(
            [&](const std::vector<Drawn>& d) { return ticksSinceWritten(d) >= 2; }, kDeadlineMs)),
        2);
    EXPECT_GT(before, 60) << "hh:mm:ss";
    // "h:mm:ss AM" is too wide for the band at the skin's height: it is
    // drawn smaller, ending inside the band.
    EXPECT_LT(TextInkHeight(clock), heightBefore) << "h:mm:ss AM is drawn smaller";
    EXPECT_LE(TextRightEdge(clock), 122) << "and ends inside the band";
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace teklo::testing

#include <gtest/gtest.h>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xutil.h>
#include <signal.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/e2e_waits.h"
#include "tests/e2e/running_clock.h"

namespace teklo::testing {
namespace {

using Clock = std::chrono::steady_clock;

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
    EXPECT_TRUE(WaitUntil([&] { return !MapsFile(pid, "libjpeg"); }, 2000))
        << "libjpeg is still mapped after the first frame";
    EXPECT_FALSE(MapsFile(pid, "libXrandr")) << "no popup was placed";
    EXPECT_NE(TextRightEdge(clock), -1) << "the skin is drawn";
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

// "Ломбіс" for the first second, then the time, renewed every second; the
// hint visible for the first second, then hidden in the first half of each
// second and shown in the second.
TEST(ClockWindow, ShowsTheTimeAfterOneSecondAndBlinksTheHint) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    const auto start = Clock::now();
    SleepMs(200);
    const std::vector<Pixel> first = TextBand(clock);
    // Follow the hint for 3.3 seconds.
    std::vector<std::pair<int, bool>> samples;
    while (MsSince(start) < 3300) {
        samples.emplace_back(MsSince(start), clock.HintShows());
        SleepMs(40);
    }
    const std::vector<Pixel> later = TextBand(clock);
    SleepMs(1100);
    const std::vector<Pixel> evenLater = TextBand(clock);
    EXPECT_FALSE(Same(first, later)) << "the caption gave way to the time";
    EXPECT_FALSE(Same(later, evenLater)) << "the seconds moved on";

    // Visible at first; then alternating, each half lasting about 500 ms.
    ASSERT_FALSE(samples.empty());
    EXPECT_TRUE(samples.front().second);
    std::vector<int> changes;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].second != samples[i - 1].second) {
            changes.push_back(samples[i].first);
        }
    }
    ASSERT_GE(changes.size(), 4u) << "the hint blinks";
    for (std::size_t i = 1; i < changes.size(); ++i) {
        EXPECT_NEAR(changes[i] - changes[i - 1], 500, 150);
    }
}

TEST(ClockWindow, AClickOnTheHintStopsTheBlinking) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    const auto start = Clock::now();
    // Click while the hint shows, in the first second.
    clock.Click(10, 8);
    SleepMs(std::max(0, 1200 - MsSince(start)));
    for (int i = 0; i < 40; ++i) {
        EXPECT_FALSE(clock.HintShows()) << "at " << MsSince(start) << " ms";
        SleepMs(50);
    }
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
    EXPECT_EQ(clock.Process().Wait(500), -1) << "still running";
    const auto start = Clock::now();
    clock.Click(115, 9);
    EXPECT_EQ(clock.Process().Wait(2000), 0);
    EXPECT_LT(MsSince(start), 1000);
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
        EXPECT_EQ(clock.Process().Wait(2000), 0);
    }
}

TEST(ClockWindow, EndsWithOneWithoutADisplayOrWhenTheServerGoes) {
    {
        ChildProcess process({TEKLO_BINARY}, {"DISPLAY=:9999"}, "/tmp/teklo-e2e-nodisplay.log");
        EXPECT_EQ(process.Wait(5000), 1);
        std::ifstream log("/tmp/teklo-e2e-nodisplay.log");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("teklo: Cannot open the X display"), std::string::npos) << text;
        std::filesystem::remove("/tmp/teklo-e2e-nodisplay.log");
    }
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.DropConnection();
    const auto start = Clock::now();
    clock.Session().StopServer();
    EXPECT_EQ(clock.Process().Wait(3000), 1);
    EXPECT_LT(MsSince(start), 2500);
    EXPECT_NE(clock.Output().find("connection to the X server was lost"), std::string::npos)
        << clock.Output();
    // Under the sanitizers nothing is reported as leaked at this end.
    EXPECT_EQ(clock.Output().find("Sanitizer"), std::string::npos) << clock.Output();
}

TEST(ClockWindow, ATooltipShowsAfterHalfASecondAndGoesAfterTwoAndAHalf) {
    RunningClock clock;
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    clock.MoveTo(60, 100);
    const auto rest = Clock::now();
    int shownAt = -1;
    int goneAt = -1;
    while (MsSince(rest) < 4000) {
        const bool up = clock.MappedTooltips() > 0;
        if (up && shownAt < 0) {
            shownAt = MsSince(rest);
        }
        if (!up && shownAt >= 0 && goneAt < 0) {
            goneAt = MsSince(rest);
        }
        SleepMs(20);
    }
    EXPECT_GE(shownAt, 450);
    EXPECT_LE(shownAt, 800);
    EXPECT_NEAR(goneAt - shownAt, 2500, 200);
}

// A new regional format in the user's locale.conf shows at the next tick.
TEST(ClockWindow, ALocaleChangeShowsAtTheNextTick) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("teklo-e2e-home-" + std::to_string(getpid()));
    std::filesystem::create_directories(home / ".config");
    std::ofstream(home / ".config" / "locale.conf") << "LC_TIME=C.UTF-8\n";
    RunningClock clock({"HOME=" + home.string(), "LC_ALL=", "LC_TIME=", "LANG="});
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    SleepMs(1300);
    const int before = TextRightEdge(clock);
    std::ofstream(home / ".config" / "locale.conf") << "LC_TIME=en_US.UTF-8\n";
    SleepMs(1200);
    const int after = TextRightEdge(clock);
    EXPECT_GT(before, 60) << "hh:mm:ss";
    EXPECT_GT(after, before + 10) << "hh:mm:ss AM is wider";
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace teklo::testing
